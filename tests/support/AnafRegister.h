#pragma once

#include <string>

namespace quorint::test {

// Answers of the register of VAT payers in the shape its service documents, for a
// LocalHttpServer standing in for it: a company in Bucharest, its states as asked.
class AnafRegister {
  public:
    static constexpr const char* kPath = "/api/PlatitorTvaRest/v9/tva";

    struct Company {
        long long cui = 34559148;
        std::string name = "DEVGEEKS S.R.L.";
        bool payer = true;
        bool onCollection = false;
        bool inactive = false;
    };

    // The answer that finds `company`.
    static std::string found(const Company& company);
    // The answer that finds nothing for `cui`.
    static std::string notFound(long long cui);
};

}  // namespace quorint::test

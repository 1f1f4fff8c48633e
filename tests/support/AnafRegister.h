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
        // The register's one-line address, and the details of its structured office.
        std::string adresa = "MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3";
        std::string details = "BL.33B, SC.2";
    };

    // The answer that finds `company`.
    static std::string found(const Company& company);
    // The answer that finds nothing for `cui`, with the service's code `cod` (200, or 404
    // when it also answers with that status).
    static std::string notFound(long long cui, int cod = 200);
    // found(), with `inserted` put in the middle of every text, as a hostile register or a
    // forged answer could send it.
    static std::string hostile(const Company& company, const std::string& inserted);
};

}  // namespace quorint::test

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorint {
class Database;
}

namespace quorint::bench {

// Fills a new company database with a large, realistic history: clients, products, invoices
// FCT 1..N with their lines, and collections paying one or several invoices, in full or in
// part, with their allocation rows. Invoice numbers make prefix pairs such as FCT1 / FCT12.
class CompanyGenerator {
  public:
    struct Options {
        int clients = 5000;
        int products = 2000;
        int invoices = 100000;
        int linesPerInvoice = 10;
        int collections = 50000;
        std::uint32_t seed = 20240601;
    };

    struct Summary {
        int invoices = 0;
        int lines = 0;
        int collections = 0;
        int severalInvoiceCollections = 0;
        int partialPayments = 0;
        int allocations = 0;
    };

    explicit CompanyGenerator(Options options);

    // Creates `file` (which must not exist) protected by `password`; one transaction.
    Summary generate(const std::filesystem::path& file, const std::string& password) const;
    // Lays the company out in `db`, an empty database on a server, then fills it.
    Summary generate(Database& db) const;
    // Fills a company just laid out, on a file or on a server, in one transaction.
    Summary fill(Database& db) const;

  private:
    Options options_;
};

}  // namespace quorint::bench

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/nomenclators/ProductRow.h"
#include "core/nomenclators/import/ImportFields.h"
#include "core/nomenclators/import/ImportSummary.h"

namespace quorint {

class Database;
class ImportSource;

// Products brought in from a file: every row checked before any is written, then the rows that
// name no product already there in the same currency (nor one an earlier row names) added
// together.
class ProductImport {
  public:
    struct Candidate {
        std::size_t row = 0;
        ProductRow product{};
    };
    struct Checked {
        std::vector<Candidate> candidates;
        // One line per refused cell; the import is refused while there is one.
        std::vector<std::string> problems;
    };

    // Reads whether the company pays VAT and its rate items. Throws what the database throws.
    explicit ProductImport(Database& db);

    // Whether the company pays VAT: then every product needs a rate.
    bool platitorTVA() const { return platitorTVA_; }

    // Each data row as a product, as the product window would write it: name, unit and price
    // given, the price a plain number (AmountInput: "12.50", never "12,50"), no text longer
    // than the window's box takes; the currency RON, EUR or USD ("LEI" is RON; RON when
    // empty); the include-VAT mark da or nu (da when empty, as the window starts). A VAT payer's
    // rate is one of the company's rate items, given whole ("19% - Normala") or as its percent
    // ("19", "19%") when exactly one item has it; a company that pays no VAT stores rate "0"
    // and prices with VAT, whatever the file says.
    Checked check(const ImportSource& source, const ImportFields::Mapping& mapping) const;

    // Adds the candidates in one transaction (a savepoint inside a caller's), leaving out each
    // whose name (as DuplicateKeys tells it) in its currency a product of the nomenclator or an
    // earlier candidate has: documents find products by name and currency. Throws what the
    // database throws; nothing is then added.
    ImportSummary write(const std::vector<Candidate>& candidates);

  private:
    // The rate item `cell` names; empty after refusing it.
    std::string rateItem(const std::string& cell, std::string& problem) const;

    Database& db_;
    bool platitorTVA_ = false;
    std::vector<std::string> rateItems_;
};

}  // namespace quorint

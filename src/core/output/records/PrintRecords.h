#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/nomenclators/ClientRow.h"
#include "core/output/records/DocumentRecord.h"
#include "core/output/records/PrintLine.h"
#include "core/text/Amount.h"

namespace quorint {

class Database;

// Gathers from the company database what a printed document shows, so that the layouts read
// records and never the database. The supplier snapshot of a collection is SupplierStore::load.
class PrintRecords {
  public:
    // The taxable base and the VAT of the lines of one VAT rate.
    struct RateTotal {
        Amount rate;
        Amount base;
        Amount vat;
    };

    struct Document {
        DocumentRecord record;
        std::vector<PrintLine> lines;
        // One entry per rate the lines carry, highest rate first: the sums of their values
        // without VAT and of their VAT.
        std::vector<RateTotal> vatByRate;
    };

    explicit PrintRecords(Database& db);

    // The document with that ID and the lines stored under its own type, series and number;
    // empty when no document has that ID. Throws DatabaseError.
    std::optional<Document> document(std::int64_t id);
    // The document stored under exactly that type, series and number.
    std::optional<Document> document(const DocumentStore::Key& key);

    // The client as its documents last described it, copied into a new collection row: the
    // columns ClientNume to ClientEmail of the documents of the client named `name` (letter
    // case ignored), each taken from the newest document that has it filled; empty when there
    // is none. The remark and its flag are not part of it.
    ClientRow client(std::string_view name);

    // A number written with one of the company's patterns; a company that never saved its
    // patterns (an empty one) gets the number written plainly.
    static std::string formatted(const Amount& value, const std::string& pattern);

  private:
    Document fill(const StoredDocument& stored);

    Database& db_;
    DocumentStore documents_;
};

}  // namespace quorint

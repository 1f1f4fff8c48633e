#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/documents/DocumentLineRow.h"
#include "core/documents/DocumentRow.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// A company with a supplier, value and quantity patterns "0.00" and "0.000", and helpers to
// store documents with their lines as the editor would.
class PrintCompany {
  public:
    PrintCompany();

    // A VAT payer's invoice in lei of the client "Alfa Beta SRL", series AB, number 12, with
    // every party field filled.
    static DocumentRow invoice();
    static DocumentLineRow line(const std::string& name, const std::string& quantity,
                                const std::string& value, const std::string& vat = "0",
                                const std::string& rate = "19");

    // Stores the document and its lines under the document's key; returns its ID.
    std::int64_t add(const DocumentRow& document, std::vector<DocumentLineRow> lines);

    Database& db() { return *db_; }
    const std::filesystem::path& home() const { return dir_.path(); }
    std::filesystem::path settingsFile() const { return dir_.path() / "db" / "RO1.ini"; }

  private:
    TempDir dir_;
    std::optional<Database> db_;
};

}  // namespace quorint::test

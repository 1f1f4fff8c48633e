#pragma once

#include <cstdint>
#include <optional>

#include "core/documents/DocumentLineRow.h"
#include "core/documents/DocumentRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of issued documents, tblDocumente, and their lines, tblProduse. Statements are
// prepared once per store, so adding many rows inside one transaction stays fast.
class DocumentStore {
  public:
    explicit DocumentStore(Database& db);

    // Appends the document and returns its generated ID.
    std::int64_t addDocument(const DocumentRow& row);
    // Appends one line; the caller writes a document and its lines in one transaction.
    void addLine(const DocumentLineRow& row);

  private:
    Database& db_;
    std::optional<Statement> insertDocument_;
    std::optional<Statement> insertLine_;
};

}  // namespace quorint

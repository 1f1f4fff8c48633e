#pragma once

#include <cstdint>
#include <optional>

#include "core/configuration/DocumentSeriesRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of the document series, tblSeriiDocumenteFurnizor.
class DocumentSeriesStore {
  public:
    explicit DocumentSeriesStore(Database& db);

    // Appends the series and returns its generated ID.
    std::int64_t add(const DocumentSeriesRow& row);

  private:
    Database& db_;
    std::optional<Statement> insert_;
};

}  // namespace quorint

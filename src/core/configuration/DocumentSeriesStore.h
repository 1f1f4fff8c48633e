#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/configuration/DocumentSeriesRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of the document series, tblSeriiDocumenteFurnizor. Series types and series texts
// are compared exactly here: the editor offers series taken from these very rows.
class DocumentSeriesStore {
  public:
    explicit DocumentSeriesStore(Database& db);

    // Appends the series and returns its generated ID.
    std::int64_t add(const DocumentSeriesRow& row);

    // Every series in table order (by ID), as the editor lists them.
    std::vector<DocumentSeriesRow> all();
    // The first series, in table order, of the series type with that text.
    std::optional<DocumentSeriesRow> find(std::string_view seriesType, std::string_view series);
    bool hasSeriesOfType(std::string_view seriesType);

    // The IDs of the series of the type marked "activ", in table order.
    std::vector<std::int64_t> activeIds(std::string_view seriesType);
    // Leaves no series of the type marked "activ".
    void clearActive(std::string_view seriesType);
    void markActive(std::int64_t id);
    void setCurrentNumber(std::int64_t id, std::int64_t number);
    void remove(std::int64_t id);

  private:
    Database& db_;
    std::optional<Statement> insert_;
};

}  // namespace quorint

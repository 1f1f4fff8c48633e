#include "core/documents/parties/ObservationStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

ObservationStore::ObservationStore(Database& db) : db_(db) {}

std::vector<std::string> ObservationStore::distinct() {
    auto query = db_.prepare(
        "SELECT Observatii FROM tblDocumente WHERE Observatii <> '' "
        "GROUP BY Observatii ORDER BY MIN(ID)");
    std::vector<std::string> result;
    while (query.step()) result.push_back(query.text(0));
    return result;
}

std::string ObservationStore::latest() {
    auto query = db_.prepare(
        "SELECT Observatii FROM tblDocumente WHERE Observatii <> '' ORDER BY ID DESC LIMIT 1");
    return query.step() ? query.text(0) : std::string();
}

}  // namespace quorint

/*
 * Reads the distinct non-empty observations of tblDocumente in one query and picks the newest by
 * each text's highest document ID.
 */
#include "core/documents/parties/ObservationStore.h"

#include <cstdint>

#include "core/foundation/storage/Database.h"

namespace quorint {

ObservationStore::ObservationStore(Database& db) : db_(db) {}

ObservationStore::Offered ObservationStore::load() {
    auto query = db_.prepare(
        "SELECT Observatii, MAX(ID) FROM tblDocumente WHERE Observatii <> '' "
        "GROUP BY Observatii ORDER BY MIN(ID)");
    Offered offered;
    std::int64_t newestId = 0;
    while (query.step()) {
        offered.texts.push_back(query.text(0));
        // Example: "A" on documents 1 and 4 and "B" on document 2 list A then B, and A is newest
        // since 4 > 2.
        if (query.integer(1) > newestId) {
            newestId = query.integer(1);
            offered.newest = offered.texts.back();
        }
    }
    return offered;
}

}  // namespace quorint

/*
 * Runs the SQL for tblIncasari and tblIncasaridefalcate over one Database. The two insert
 * statements are prepared on first use and kept, then rebound for each row; every query is
 * prepared afresh per call. The column lists for collection rows come from kCollectionColumns
 * through RowMapping, so the INSERT, the SELECT and the reads all share one order.
 */
#include "core/collections/CollectionStore.h"

#include <string>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RowMapping.h"

namespace quorint {

CollectionStore::CollectionStore(Database& db) : db_(db) {}

std::int64_t CollectionStore::addCollection(const CollectionRow& row) {
    // Prepared on the first call only; later calls rebind and rerun the same statement.
    if (!insertCollection_) {
        insertCollection_.emplace(db_.prepare(
            "INSERT INTO tblIncasari (" + RowMapping::names<CollectionRow>(kCollectionColumns) +
            ") VALUES (" + RowMapping::placeholders<CollectionRow>(kCollectionColumns) + ")"));
    }
    RowMapping::bind<CollectionRow>(*insertCollection_, row, kCollectionColumns);
    insertCollection_->run();
    // Reads the connection's most recent insert, so it must follow run() with no other insert on
    // this Database in between.
    return db_.lastInsertRowId();
}

void CollectionStore::addAllocation(const AllocationRow& row) {
    if (!insertAllocation_) {
        insertAllocation_.emplace(db_.prepare(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "VALUES (?, ?, ?, ?)"));
    }
    // The two IDs are bound as decimal text, as the columns hold them: 42 binds "42".
    insertAllocation_
        ->bindAll(std::to_string(row.IDFactura), std::to_string(row.IDIncasare),
                  row.ValoareIncasare, row.Anulat)
        .run();
}

bool CollectionStore::holdsReceiptSeries(std::string_view series) {
    auto query = db_.prepare(
        "SELECT 1 FROM tblIncasari WHERE TipIncasare = 'Chitanta' "
        "AND SerieChitanta = ? COLLATE NOCASE LIMIT 1");
    query.bindAll(series);
    return query.step();
}

namespace {

std::string storedColumns() {
    // The trailing space lets callers append a WHERE or ORDER BY clause directly.
    return "SELECT ID, " + RowMapping::names<CollectionRow>(kCollectionColumns) +
           " FROM tblIncasari ";
}

// The ID is column 0, so the mapped columns are read from index 1, matching the "SELECT ID,
// <names>" of storedColumns().
CollectionStore::Stored storedOf(const Statement& query) {
    CollectionStore::Stored stored{query.integer(0), {}};
    RowMapping::read<CollectionRow>(query, stored.row, kCollectionColumns, 1);
    return stored;
}

}  // namespace

std::vector<CollectionStore::Stored> CollectionStore::all() {
    auto query = db_.prepare(storedColumns() + "ORDER BY ID DESC");
    std::vector<Stored> rows;
    while (query.step()) rows.push_back(storedOf(query));
    return rows;
}

std::optional<CollectionStore::Stored> CollectionStore::byId(std::int64_t id) {
    auto query = db_.prepare(storedColumns() + "WHERE ID = ?");
    query.bindAll(id);
    if (!query.step()) return std::nullopt;
    return storedOf(query);
}

bool CollectionStore::holdsReceiptNumber(std::string_view series, std::string_view number) {
    // The unary plus keeps the kind out of index choice: the series-and-number index finds the
    // one row, where the lists' index, which leads with the kind, would walk every receipt.
    auto query = db_.prepare(
        "SELECT 1 FROM tblIncasari WHERE +TipIncasare = 'Chitanta' AND SerieChitanta = ? "
        "AND NumarDocument = ? LIMIT 1");
    query.bindAll(series, number);
    return query.step();
}

std::optional<CollectionStore::Header> CollectionStore::header(std::int64_t id) {
    auto query = db_.prepare(
        "SELECT ID, TipIncasare, SerieChitanta, NumarDocument, ClientNume, Anulat "
        "FROM tblIncasari WHERE ID = ?");
    query.bindAll(id);
    if (!query.step()) return std::nullopt;
    return Header{query.integer(0), query.text(1), query.text(2),
                  query.text(3),    query.text(4), query.yesNo(5).value_or(false)};
}

std::optional<std::int64_t> CollectionStore::findId(std::string_view series,
                                                    std::string_view number) {
    // coalesce makes a NULL series equal "", so callers pass "" for kinds without a series; among
    // matches the highest ID wins.
    auto query = db_.prepare(
        "SELECT ID FROM tblIncasari WHERE coalesce(SerieChitanta, '') = ? "
        "AND NumarDocument = ? ORDER BY ID DESC LIMIT 1");
    query.bindAll(series, number);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

void CollectionStore::setCancelled(std::int64_t id, bool cancelled) {
    db_.execute("UPDATE tblIncasari SET Anulat = ? WHERE ID = ?", std::optional<bool>(cancelled),
                id);
}

std::vector<CollectionStore::StoredAllocation> CollectionStore::allocationsOf(
    std::int64_t collectionId) {
    // The ID is compared as the text the column holds, so the IDIncasare index serves it.
    auto query = db_.prepare(
        "SELECT ID, IDFactura, ValoareIncasare, Anulat FROM tblIncasaridefalcate "
        "WHERE IDIncasare = ? ORDER BY ID");
    query.bindAll(std::to_string(collectionId));
    std::vector<StoredAllocation> rows;
    while (query.step()) {
        // The amount is kept as the stored text in a ColumnAmount, and a NULL Anulat reads as
        // false.
        rows.push_back(
            {query.integer(0), query.integer(1), query.text(2), query.yesNo(3).value_or(false)});
    }
    return rows;
}

void CollectionStore::setAllocationCancelled(std::int64_t allocationId, bool cancelled) {
    db_.execute("UPDATE tblIncasaridefalcate SET Anulat = ? WHERE ID = ?",
                std::optional<bool>(cancelled), allocationId);
}

}  // namespace quorint

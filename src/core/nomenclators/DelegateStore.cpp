/*
 * Runs the SQL on tblDateDelegati, each statement prepared anew on every call. Every read selects
 * kColumns and turns each result row into a DelegateRow with readDelegate, so the two must keep
 * the same column order. Writes bind their values through Database::execute.
 */
#include "core/nomenclators/DelegateStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

namespace {

// Ends with a space so that a WHERE clause can be appended directly. A NULL ClientID reads as 0.
constexpr std::string_view kColumns =
    "SELECT ID, IFNULL(ClientID, 0), DelegatNume, DelegatCI, DelegatAuto, DelegatActiv "
    "FROM tblDateDelegati ";

// Column positions 0 to 5 follow the order of kColumns.
DelegateRow readDelegate(const Statement& query) {
    return {.ID = query.integer(0),
            .ClientID = query.integer(1),
            .DelegatNume = query.text(2),
            .DelegatCI = query.text(3),
            .DelegatAuto = query.text(4),
            .DelegatActiv = query.text(5)};
}

}  // namespace

DelegateStore::DelegateStore(Database& db) : db_(db) {}

std::vector<DelegateRow> DelegateStore::ofClient(std::int64_t clientId) {
    auto query =
        db_.prepare(std::string(kColumns) + "WHERE ClientID = ? AND DelegatNume <> '' ORDER BY ID");
    query.bind(1, clientId);
    std::vector<DelegateRow> rows;
    while (query.step()) rows.push_back(readDelegate(query));
    return rows;
}

std::optional<DelegateRow> DelegateStore::byName(std::string_view name, std::int64_t clientId) {
    // Rows of clientId sort first, because the comparison yields 1 for them and 0 for the others.
    // Among equals, the highest ID wins. Example: rows 4 (client 7) and 9 (client 2) are both
    // named "Pop"; byName("pop", 7) gives row 4, and byName("pop", 5) gives row 9.
    auto query = db_.prepare(std::string(kColumns) +
                             "WHERE DelegatNume = ? COLLATE NOCASE "
                             "ORDER BY IFNULL(ClientID, 0) = ? DESC, ID DESC LIMIT 1");
    query.bindAll(name, clientId);
    if (!query.step()) return std::nullopt;
    return readDelegate(query);
}

std::optional<DelegateRow> DelegateStore::byId(std::int64_t id) {
    auto query = db_.prepare(std::string(kColumns) + "WHERE ID = ?");
    query.bind(1, id);
    if (!query.step()) return std::nullopt;
    return readDelegate(query);
}

bool DelegateStore::holds(const DelegateRow& row) {
    // A NULL identity card or vehicle in the table matches an empty one in `row`.
    auto query = db_.prepare(
        "SELECT 1 FROM tblDateDelegati WHERE DelegatNume = ? COLLATE NOCASE "
        "AND IFNULL(DelegatCI, '') = ? COLLATE NOCASE "
        "AND IFNULL(DelegatAuto, '') = ? COLLATE NOCASE LIMIT 1");
    query.bindAll(row.DelegatNume, row.DelegatCI, row.DelegatAuto);
    return query.step();
}

std::int64_t DelegateStore::add(const DelegateRow& row) {
    db_.execute(
        "INSERT INTO tblDateDelegati (ClientID, DelegatNume, DelegatCI, DelegatAuto, "
        "DelegatActiv) VALUES (?, ?, ?, ?, ?)",
        row.ClientID, row.DelegatNume, row.DelegatCI, row.DelegatAuto, row.DelegatActiv);
    // The ID of the insert just run on this connection.
    return db_.lastInsertRowId();
}

void DelegateStore::update(const DelegateRow& row) {
    // ClientID and DelegatActiv keep their stored values.
    db_.execute(
        "UPDATE tblDateDelegati SET DelegatNume = ?, DelegatCI = ?, DelegatAuto = ? WHERE ID = ?",
        row.DelegatNume, row.DelegatCI, row.DelegatAuto, row.ID);
}

void DelegateStore::markActive(std::int64_t id) {
    // One statement sets row `id` to 'activ' and clears the mark of every other marked delegate of
    // the same client. Delegates with no client all compare as client 0 here.
    db_.execute(
        "UPDATE tblDateDelegati SET DelegatActiv = CASE WHEN ID = ? THEN 'activ' ELSE '' END "
        "WHERE ID = ? OR (IFNULL(DelegatActiv, '') <> '' AND IFNULL(ClientID, 0) = "
        "(SELECT IFNULL(ClientID, 0) FROM tblDateDelegati WHERE ID = ?))",
        id, id, id);
}

}  // namespace quorint

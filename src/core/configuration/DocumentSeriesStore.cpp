/*
 * Reads and writes the rows of tblSeriiDocumenteFurnizor through the shared Database. Each call
 * prepares its own statement, except the insert, which is prepared on first use and kept in
 * insert_. all() and find() share one column list and one row mapper, so they return rows shaped
 * alike. The active series is marked with the text 'activ'. markActive sets it on one row without
 * touching the others, so clearActive for the type must run first when a type should keep a single
 * active series.
 */
#include "core/configuration/DocumentSeriesStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

namespace {

// Ends with a space so a WHERE or ORDER BY clause can be appended directly; the column order here
// fixes the indexes readRow uses.
constexpr std::string_view kColumns =
    "SELECT ID, FurnizorTipDocument, FurnizorSerieDocument, FurnizorPrimulNrDocument, "
    "FurnizorNrCurentDocument, FurnizorSerieActiva FROM tblSeriiDocumenteFurnizor ";

// Columns 0 to 5 follow kColumns; changing one list without the other shifts every field.
DocumentSeriesRow readRow(const Statement& query) {
    return {.ID = query.integer(0),
            .FurnizorTipDocument = query.text(1),
            .FurnizorSerieDocument = query.text(2),
            .FurnizorPrimulNrDocument = query.integer(3),
            .FurnizorNrCurentDocument = query.integer(4),
            .FurnizorSerieActiva = query.text(5)};
}

}  // namespace

DocumentSeriesStore::DocumentSeriesStore(Database& db) : db_(db) {}

std::int64_t DocumentSeriesStore::add(const DocumentSeriesRow& row) {
    // Prepared on the first add only; later calls bind the same statement again.
    if (!insert_) {
        insert_.emplace(db_.prepare(
            "INSERT INTO tblSeriiDocumenteFurnizor (FurnizorTipDocument, FurnizorSerieDocument, "
            "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, FurnizorSerieActiva) "
            "VALUES (?, ?, ?, ?, ?)"));
    }
    insert_
        ->bindAll(row.FurnizorTipDocument, row.FurnizorSerieDocument, row.FurnizorPrimulNrDocument,
                  row.FurnizorNrCurentDocument, row.FurnizorSerieActiva)
        .run();
    // Read right after run() so it is the ID of this insert.
    return db_.lastInsertRowId();
}

std::vector<DocumentSeriesRow> DocumentSeriesStore::all() {
    auto query = db_.prepare(std::string(kColumns) + "ORDER BY ID");
    std::vector<DocumentSeriesRow> rows;
    while (query.step()) rows.push_back(readRow(query));
    return rows;
}

std::optional<DocumentSeriesRow> DocumentSeriesStore::find(std::string_view seriesType,
                                                           std::string_view series) {
    // With several rows of the same type and series, ORDER BY ID LIMIT 1 returns the oldest; no
    // match gives nullopt.
    auto query = db_.prepare(std::string(kColumns) +
                             "WHERE FurnizorTipDocument = ? AND FurnizorSerieDocument = ? "
                             "ORDER BY ID LIMIT 1");
    query.bindAll(seriesType, series);
    if (!query.step()) return std::nullopt;
    return readRow(query);
}

bool DocumentSeriesStore::hasSeriesOfType(std::string_view seriesType) {
    auto query = db_.prepare(
        "SELECT 1 FROM tblSeriiDocumenteFurnizor WHERE FurnizorTipDocument = ? LIMIT 1");
    query.bindAll(seriesType);
    // step() is true only when some row of the type exists.
    return query.step();
}

std::vector<std::int64_t> DocumentSeriesStore::activeIds(std::string_view seriesType) {
    auto query = db_.prepare(
        "SELECT ID FROM tblSeriiDocumenteFurnizor WHERE FurnizorTipDocument = ? "
        "AND FurnizorSerieActiva = 'activ' ORDER BY ID");
    query.bindAll(seriesType);
    std::vector<std::int64_t> ids;
    while (query.step()) ids.push_back(query.integer(0));
    return ids;
}

void DocumentSeriesStore::clearActive(std::string_view seriesType) {
    db_.execute(
        "UPDATE tblSeriiDocumenteFurnizor SET FurnizorSerieActiva = '' "
        "WHERE FurnizorTipDocument = ?",
        seriesType);
}

void DocumentSeriesStore::markActive(std::int64_t id) {
    // Marks only this row; other series of the same type keep their mark, and an ID with no row
    // changes nothing.
    db_.execute("UPDATE tblSeriiDocumenteFurnizor SET FurnizorSerieActiva = 'activ' WHERE ID = ?",
                id);
}

void DocumentSeriesStore::setCurrentNumber(std::int64_t id, std::int64_t number) {
    db_.execute("UPDATE tblSeriiDocumenteFurnizor SET FurnizorNrCurentDocument = ? WHERE ID = ?",
                number, id);
}

void DocumentSeriesStore::remove(std::int64_t id) {
    db_.execute("DELETE FROM tblSeriiDocumenteFurnizor WHERE ID = ?", id);
}

}  // namespace quorint

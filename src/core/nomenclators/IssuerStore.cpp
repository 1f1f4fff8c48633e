/*
 * Reads and writes issuer rows of tblDateEmitenti through the shared Database, each method
 * preparing or executing its own statement. readIssuer turns the current result row into an
 * IssuerRow, so every SELECT lists the four columns in the order it reads them.
 */
#include "core/nomenclators/IssuerStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

namespace {

IssuerRow readIssuer(const Statement& query) {
    return {.ID = query.integer(0),
            .EmitentNume = query.text(1),
            .EmitentCNP = query.text(2),
            .EmitentActiv = query.text(3)};
}

}  // namespace

IssuerStore::IssuerStore(Database& db) : db_(db) {}

std::vector<IssuerRow> IssuerStore::all() {
    // The filter drops NULL names as well, since NULL <> '' is not true.
    auto query = db_.prepare(
        "SELECT ID, EmitentNume, EmitentCNP, EmitentActiv FROM tblDateEmitenti "
        "WHERE EmitentNume <> '' ORDER BY ID");
    std::vector<IssuerRow> rows;
    while (query.step()) rows.push_back(readIssuer(query));
    return rows;
}

std::optional<IssuerRow> IssuerStore::byName(std::string_view name) {
    // When several names match, ORDER BY ID DESC keeps the row added last.
    auto query = db_.prepare(
        "SELECT ID, EmitentNume, EmitentCNP, EmitentActiv FROM tblDateEmitenti "
        "WHERE EmitentNume = ? COLLATE NOCASE ORDER BY ID DESC LIMIT 1");
    query.bind(1, name);
    if (!query.step()) return std::nullopt;
    return readIssuer(query);
}

std::int64_t IssuerStore::add(const IssuerRow& row) {
    db_.execute(
        "INSERT INTO tblDateEmitenti (EmitentNume, EmitentCNP, EmitentActiv) VALUES (?, ?, ?)",
        row.EmitentNume, row.EmitentCNP, row.EmitentActiv);
    return db_.lastInsertRowId();
}

bool IssuerStore::update(std::int64_t id, const std::string& name, const std::string& cnp) {
    db_.execute("UPDATE tblDateEmitenti SET EmitentNume = ?, EmitentCNP = ? WHERE ID = ?", name,
                cnp, id);
    return db_.changes() > 0;
}

void IssuerStore::markActive(std::int64_t id) {
    // Only the target row and rows already marked are rewritten; with an `id` that matches no row,
    // every existing mark is cleared and none is set.
    db_.execute(
        "UPDATE tblDateEmitenti SET EmitentActiv = CASE WHEN ID = ? THEN 'activ' ELSE '' END "
        "WHERE ID = ? OR IFNULL(EmitentActiv, '') <> ''",
        id, id);
}

}  // namespace quorint

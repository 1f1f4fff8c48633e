/*
 * Runs a query and returns each row as a vector with one entry per column: the column's text, or
 * nullopt for NULL.
 */
#include "Rows.h"

#include "core/foundation/storage/Database.h"

namespace quorint::test {

std::vector<Rows::Row> Rows::select(Database& db, const std::string& sql) {
    std::vector<Row> rows;
    auto query = db.prepare(sql);
    while (query.step()) {
        Row row;
        for (int i = 0; i < query.columnCount(); ++i) {
            row.push_back(query.isNull(i) ? std::nullopt : std::optional(query.text(i)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quorint::test

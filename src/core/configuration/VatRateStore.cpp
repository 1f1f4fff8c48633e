/*
 * Stores the VAT rates of tblCoteTVA in ID order, using a single insert that is prepared on first
 * use and kept in insert_.
 */
#include "core/configuration/VatRateStore.h"

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint {

VatRateStore::VatRateStore(Database& db) : db_(db) {}

std::int64_t VatRateStore::add(const VatRateRow& row) {
    // Prepared once; replaceAll reuses it through add for every row.
    if (!insert_) {
        insert_.emplace(
            db_.prepare("INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault) "
                        "VALUES (?, ?, ?)"));
    }
    insert_->bindAll(row.DenumireCotaTVA, row.ValoareCotaTVA, row.CotaTVADefault).run();
    return db_.lastInsertRowId();
}

std::vector<VatRateRow> VatRateStore::list() {
    auto query = db_.prepare(
        "SELECT DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault FROM tblCoteTVA ORDER BY ID");
    std::vector<VatRateRow> rows;
    while (query.step()) {
        rows.push_back({.DenumireCotaTVA = query.text(0),
                        .ValoareCotaTVA = query.integer(1),
                        .CotaTVADefault = query.text(2)});
    }
    return rows;
}

void VatRateStore::replaceAll(const std::vector<VatRateRow>& rows) {
    // The old rates go only once every new one is written: a failure halfway leaves the
    // rates the editor had.
    Transaction transaction(db_);
    db_.execute("DELETE FROM tblCoteTVA");
    // Goes through add, so each rate gets a freshly generated ID; an empty vector leaves no rates.
    for (const VatRateRow& row : rows) add(row);
    transaction.commit();
}

}  // namespace quorint

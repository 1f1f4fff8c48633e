#include "core/configuration/VatRateStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

VatRateStore::VatRateStore(Database& db) : db_(db) {}

std::int64_t VatRateStore::add(const VatRateRow& row) {
    if (!insert_) {
        insert_.emplace(
            db_.prepare("INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault) "
                        "VALUES (?, ?, ?)"));
    }
    insert_->bindAll(row.DenumireCotaTVA, row.ValoareCotaTVA, row.CotaTVADefault).run();
    return db_.lastInsertRowId();
}

}  // namespace quorint

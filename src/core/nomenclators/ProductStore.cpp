#include "core/nomenclators/ProductStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

ProductStore::ProductStore(Database& db) : db_(db) {}

std::int64_t ProductStore::add(const ProductRow& row) {
    if (!insert_) {
        insert_.emplace(db_.prepare(
            "INSERT INTO tblNomenclator (DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, "
            "CotaTVA, Moneda) VALUES (?, ?, ?, ?, ?, ?)"));
    }
    insert_
        ->bindAll(row.DenumireProdus, row.UM, row.PretUnitar, row.PretUnitarIncExcTVA, row.CotaTVA,
                  row.Moneda)
        .run();
    return db_.lastInsertRowId();
}

}  // namespace quorint

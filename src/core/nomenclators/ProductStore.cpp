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

bool ProductStore::update(std::int64_t id, const ProductRow& row) {
    if (!update_) {
        update_.emplace(
            db_.prepare("UPDATE tblNomenclator SET DenumireProdus = ?, UM = ?, PretUnitar = ?, "
                        "PretUnitarIncExcTVA = ?, CotaTVA = ?, Moneda = ? WHERE ID = ?"));
    }
    update_
        ->bindAll(row.DenumireProdus, row.UM, row.PretUnitar, row.PretUnitarIncExcTVA, row.CotaTVA,
                  row.Moneda, id)
        .run();
    return db_.changes() > 0;
}

std::optional<ProductRow> ProductStore::byId(std::int64_t id) {
    if (!byId_) {
        byId_.emplace(db_.prepare(
            "SELECT DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, CotaTVA, Moneda "
            "FROM tblNomenclator WHERE ID = ?"));
    }
    byId_->reset();
    byId_->bind(1, id);
    if (!byId_->step()) return std::nullopt;
    ProductRow row{.DenumireProdus = byId_->text(0),
                   .UM = byId_->text(1),
                   .PretUnitar = byId_->text(2),
                   .PretUnitarIncExcTVA = byId_->yesNo(3),
                   .CotaTVA = byId_->text(4),
                   .Moneda = byId_->text(5)};
    byId_->reset();
    return row;
}

std::vector<ProductStore::Key> ProductStore::keys() {
    auto query = db_.prepare(
        "SELECT ID, DenumireProdus, Moneda FROM tblNomenclator WHERE DenumireProdus <> '' "
        "ORDER BY ID");
    std::vector<Key> result;
    while (query.step()) result.push_back({query.integer(0), query.text(1), query.text(2)});
    return result;
}

bool ProductStore::holds(const ProductRow& row) {
    auto query = db_.prepare(
        "SELECT 1 FROM tblNomenclator WHERE DenumireProdus = ? COLLATE NOCASE "
        "AND IFNULL(UM, '') = ? COLLATE NOCASE AND IFNULL(PretUnitar, '') = ? COLLATE NOCASE "
        "AND IFNULL(CotaTVA, '') = ? COLLATE NOCASE AND IFNULL(Moneda, '') = ? COLLATE NOCASE "
        "AND (IFNULL(PretUnitarIncExcTVA, 0) <> 0) = ? LIMIT 1");
    query.bindAll(row.DenumireProdus, row.UM, row.PretUnitar, row.CotaTVA, row.Moneda,
                  row.PretUnitarIncExcTVA.value_or(false) ? std::int64_t{1} : std::int64_t{0});
    return query.step();
}

}  // namespace quorint

/*
 * Runs tblNomenclator SQL through the Database, keeping lazily prepared Statements in the store so
 * repeated inserts, updates, lookups, rate changes and searches reuse one compiled statement each;
 * remove, keys and holds prepare theirs on every call. search depends on SQL functions that
 * ListSort and SearchText install into the connection, and on SortKey and SearchFold turning the
 * caller's bounds and text into the forms those functions are compared with.
 */
#include "core/nomenclators/ProductStore.h"

#include "core/foundation/storage/Database.h"
#include "core/reports/ListSort.h"
#include "core/reports/SearchText.h"
#include "core/reports/SortKey.h"
#include "core/text/SearchFold.h"

namespace quorint {

ProductStore::ProductStore(Database& db) : db_(db) {}

std::int64_t ProductStore::add(const ProductRow& row) {
    // Prepared on first use and kept for the store's lifetime, so the SQL text is compiled once
    // however many rows are added.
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
    // The cached statement may hold a previous lookup's state, so it is reset before binding and
    // again after reading so it does not stay stepped between calls.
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
    // IFNULL turns NULL columns into '' so they match an empty field of `row`; the name has no
    // IFNULL, so a row with a NULL name never matches. The flag is compared as 0 or 1, with an
    // unset flag in `row` counting as false.
    auto query = db_.prepare(
        "SELECT 1 FROM tblNomenclator WHERE DenumireProdus = ? COLLATE NOCASE "
        "AND IFNULL(UM, '') = ? COLLATE NOCASE AND IFNULL(PretUnitar, '') = ? COLLATE NOCASE "
        "AND IFNULL(CotaTVA, '') = ? COLLATE NOCASE AND IFNULL(Moneda, '') = ? COLLATE NOCASE "
        "AND (IFNULL(PretUnitarIncExcTVA, 0) <> 0) = ? LIMIT 1");
    query.bindAll(row.DenumireProdus, row.UM, row.PretUnitar, row.CotaTVA, row.Moneda,
                  row.PretUnitarIncExcTVA.value_or(false) ? std::int64_t{1} : std::int64_t{0});
    return query.step();
}

std::vector<ProductStore::Listed> ProductStore::search(std::string_view text,
                                                       const std::optional<Amount>& minimum,
                                                       const std::optional<Amount>& maximum,
                                                       const std::string& orderBy) {
    // ORDER BY cannot be bound as a parameter, so a new order means a new statement; the functions
    // are installed before preparing because the SQL names them.
    if (!search_ || searchOrder_ != orderBy) {
        search_.reset();
        // Prices are texts as typed; the bounds compare with their number keys, which order
        // as the values do.
        ListSort::install(db_);
        SearchText::install(db_);
        search_.emplace(db_.prepare(
            std::string("SELECT ID, DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, "
                        "CotaTVA, Moneda FROM tblNomenclator WHERE instr(") +
            SearchText::kFold + "(DenumireProdus), ?1) > 0 AND (?2 IS NULL OR " +
            ListSort::kAmountKey + "(PretUnitar) >= ?2) AND (?3 IS NULL OR " +
            ListSort::kAmountKey + "(PretUnitar) <= ?3) " + orderBy));
        searchOrder_ = orderBy;
    }
    search_->reset();
    // In SQLite instr with an empty needle yields 1, so an empty search lets through every row
    // whose folded name is not NULL.
    search_->bind(1, SearchFold::fold(text));
    // A missing bound binds NULL, which makes its `?2 IS NULL` or `?3 IS NULL` test true so that
    // side is not limited; a given bound becomes a SortKey number key, which the SQL compares with
    // the key it computes from PretUnitar.
    const auto bindBound = [this](int index, const std::optional<Amount>& bound) {
        if (bound) {
            search_->bind(index, SortKey::number(*bound));
        } else {
            search_->bindNull(index);
        }
    };
    bindBound(2, minimum);
    bindBound(3, maximum);
    std::vector<Listed> result;
    while (search_->step()) {
        result.push_back({search_->integer(0), ProductRow{.DenumireProdus = search_->text(1),
                                                          .UM = search_->text(2),
                                                          .PretUnitar = search_->text(3),
                                                          .PretUnitarIncExcTVA = search_->yesNo(4),
                                                          .CotaTVA = search_->text(5),
                                                          .Moneda = search_->text(6)}});
    }
    // Resetting after reading ends the result until the next search.
    search_->reset();
    return result;
}

bool ProductStore::remove(std::int64_t id) {
    db_.execute("DELETE FROM tblNomenclator WHERE ID = ?", id);
    return db_.changes() > 0;
}

bool ProductStore::setRate(std::int64_t id, const std::string& rateItem) {
    if (!setRate_)
        setRate_.emplace(db_.prepare("UPDATE tblNomenclator SET CotaTVA = ? WHERE ID = ?"));
    setRate_->bindAll(rateItem, id).run();
    return db_.changes() > 0;
}

}  // namespace quorint

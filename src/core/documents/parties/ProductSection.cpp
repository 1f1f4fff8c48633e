/*
 * Ties the entry row's product name to the product nomenclator. Populeaza_cboProdus fills the name
 * list and an index from lowercased currency and name to row ID. setName looks the typed name up
 * there in the document's currency and loads that row as the offer. Retine_Produs writes the entry
 * back, either rewriting the match or adding a row and indexing it. Nothing is looked up or
 * written while the nomenclator is not kept.
 */
#include "core/documents/parties/ProductSection.h"

#include <stdexcept>
#include <utility>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// "RON (Leu)" is stored as "RON", "EURO" as "EUR".
std::string currencyCode(std::string_view caption) { return std::string(caption.substr(0, 3)); }

}  // namespace

ProductSection::ProductSection(Database& db) : store_(db) {}

std::string ProductSection::key(std::string_view currency, std::string_view name) {
    // The separator cannot occur in either text, so "RO" + "NX" never meets "RON" + "X".
    return AsciiText::lower(currency) + '\n' + AsciiText::lower(name);
}

void ProductSection::setKept(bool kept) {
    kept_ = kept;
    if (kept_) {
        Populeaza_cboProdus();
        return;
    }
    items_.clear();
    idByKey_.clear();
    id_ = 0;
    offer_.UM.clear();
    offer_.PretUnitar.clear();
}

void ProductSection::Populeaza_cboProdus() {
    idByKey_.clear();
    if (!kept_) {
        items_.clear();
        return;
    }
    std::vector<ProductStore::Key> rows;
    try {
        // A store failure leaves both the list and the index empty, so setName then finds no
        // match.
        rows = store_.keys();
    } catch (const std::runtime_error&) {
        items_.clear();
        return;
    }
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (auto& row : rows) {
        // When two rows share a key, the index keeps the ID of the later one in table order.
        idByKey_[key(row.Moneda, row.DenumireProdus)] = row.ID;
        names.push_back(std::move(row.DenumireProdus));
    }
    items_.assign(std::move(names));
}

void ProductSection::setName(std::string name, std::string_view currencyCaption, bool vatPayer) {
    name_ = std::move(name);
    if (!kept_) return;
    // These are reset before the lookup, so a name with no match leaves id_ at 0, and
    // Retine_Produs then adds a new row.
    id_ = 0;
    offer_ = {};
    const auto found = idByKey_.find(key(currencyCode(currencyCaption), name_));
    if (found == idByKey_.end()) return;
    std::optional<ProductRow> row;
    try {
        row = store_.byId(found->second);
    } catch (const std::runtime_error&) {
        return;
    }
    if (!row) return;
    id_ = found->second;
    offer_.UM = row->UM;
    offer_.PretUnitar = row->PretUnitar;
    if (vatPayer) {
        // Only a stored false gives "nu"; any other value gives "da".
        offer_.includeVat = row->PretUnitarIncExcTVA == false ? "nu" : "da";
        offer_.rateItem = row->CotaTVA;
    } else {
        offer_.rateItem = std::string(kNonPayerRateItem);
    }
}

void ProductSection::Retine_Produs(const Entry& entry, std::string_view currencyCaption,
                                   bool vatPayer) {
    if (!kept_ || entry.name.empty()) return;
    const ProductRow row{.DenumireProdus = entry.name,
                         .UM = entry.unit,
                         .PretUnitar = entry.price,
                         .PretUnitarIncExcTVA = vatPayer ? entry.includeVat : true,
                         .CotaTVA = vatPayer ? entry.rateItem : "0",
                         .Moneda = currencyCode(currencyCaption)};
    // Store exceptions are not caught here and reach the caller.
    if (id_ != 0) {
        if (store_.holds(row)) return;
        // A row removed since the match is added again.
        if (store_.update(id_, row)) return;
    }
    // The new row is indexed and listed at once, so the next line with the same name matches it
    // without a reload.
    id_ = store_.add(row);
    idByKey_[key(row.Moneda, row.DenumireProdus)] = id_;
    items_.insert(row.DenumireProdus);
}

}  // namespace quorint

/*
 * Backs the product edit window. It keeps each entry as its own text or choice and builds a
 * ProductRow only when saving, writing it through ProductStore inside a Transaction. The
 * constructor reads the VAT status and the rate items once. Modifica copies a stored product into
 * the entries, the setters and selectors change them, and cmdAdauga_Click checks them and then
 * adds or overwrites. Each refusal shows a message through the Prompter and returns an Outcome
 * naming the field to focus.
 */
#include "core/nomenclators/EditProdusNomenclatorModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ProductStore.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"

namespace quorint {

namespace {

// Stores the text cut to `characters` and reports whether CharacterLimit had to cut. Example: a
// 9-character unit is stored cut to 7, and the call returns true.
bool limited(std::string& target, std::string_view text, std::size_t characters) {
    CharacterLimit::Result result = CharacterLimit::apply(text, characters);
    target = std::move(result.text);
    return result.cut;
}

}  // namespace

EditProdusNomenclatorModel::EditProdusNomenclatorModel(Database& db, Prompter& prompter)
    : db_(db), prompter_(prompter) {
    // If a read throws, the rate list is left empty while a flag already set stays. A company with
    // platitorTVA_ set can then choose no rate, and every save is refused at the rate check.
    try {
        platitorTVA_ = SupplierStore(db_).load().FurnizorPlatitorTVA == false;
        for (const VatRateRow& rate : VatRateStore(db_).list()) {
            rateItems_.push_back(VatRateItem::text(rate));
        }
    } catch (const std::runtime_error&) {
        rateItems_.clear();
    }
    Adauga();
}

const std::vector<std::string>& EditProdusNomenclatorModel::cboMoneda() {
    // One fixed list for every window. selectMoneda picks from it, and Modifica checks stored
    // currencies against it.
    static const std::vector<std::string> currencies{"RON", "EUR", "USD"};
    return currencies;
}

void EditProdusNomenclatorModel::Adauga() {
    name_.clear();
    unit_.clear();
    price_.clear();
    // A new product starts with the price including VAT.
    includeTVA_ = true;
    rateItem_.clear();
    currency_.clear();
    id_.reset();
}

bool EditProdusNomenclatorModel::Modifica(std::int64_t id) {
    std::optional<ProductRow> row;
    try {
        row = ProductStore(db_).byId(id);
    } catch (const std::runtime_error&) {
        return false;
    }
    if (!row) return false;
    name_ = row->DenumireProdus;
    unit_ = row->UM;
    price_ = row->PretUnitar;
    // A NULL include flag reads as unchecked, unlike a new product, which starts checked.
    includeTVA_ = row->PretUnitarIncExcTVA.value_or(false);
    // Without the VAT fields the stored rate is not shown, and it is written as "0" on save.
    rateItem_ = platitorTVA_ ? row->CotaTVA : std::string();
    const auto& currencies = cboMoneda();
    // A stored currency outside the three is dropped: a row holding "GBP" leaves the choice empty,
    // and saving is refused until one is picked.
    currency_ = std::find(currencies.begin(), currencies.end(), row->Moneda) != currencies.end()
                    ? row->Moneda
                    : std::string();
    id_ = id;
    return true;
}

bool EditProdusNomenclatorModel::setDenumireProdus(std::string_view text) {
    return limited(name_, text, kNameMaxCharacters);
}

bool EditProdusNomenclatorModel::setUM(std::string_view text) {
    return limited(unit_, text, kUnitMaxCharacters);
}

bool EditProdusNomenclatorModel::setPretUnitar(std::string_view text) {
    return limited(price_, text, kPriceMaxCharacters);
}

void EditProdusNomenclatorModel::selectCotaTVA(std::size_t index) {
    if (index < rateItems_.size()) rateItem_ = rateItems_[index];
}

void EditProdusNomenclatorModel::selectMoneda(std::size_t index) {
    // Calls the same static list twice, so the index check and the read always see the same three
    // entries.
    if (index < cboMoneda().size()) currency_ = cboMoneda()[index];
}

EditProdusNomenclatorModel::Outcome EditProdusNomenclatorModel::cmdAdauga_Click() {
    const auto refuse = [this](const std::string& text, const char* title, Field focus) {
        prompter_.showMessage(MessageIcon::Information, text, title);
        return Outcome{false, focus};
    };
    // Only an empty entry is refused, so a name made of blanks passes, unlike in the client
    // window.
    if (name_.empty()) {
        return refuse("Introduceti denumirea produsului / serviciului !",
                      "Denumire produs / serviciu", Field::txtDenumireProdus);
    }
    if (unit_.empty()) return refuse("Introduceti unitatea de masura !", "UM", Field::txtUM);
    if (price_.empty()) {
        return refuse("Introduceti pretul unitar !", "Pret unitar", Field::txtPretUnitar);
    }
    // The price fills the entry row of every document that names the product: one that is no
    // number would price those lines at whatever its leading characters read.
    if (!AmountInput::read(price_)) {
        return refuse("Pretul unitar \"" + price_ +
                          "\" nu este un numar: introduceti cifre, cu \".\" pentru zecimale !",
                      "Pret unitar", Field::txtPretUnitar);
    }
    // A company with platitorTVA_ unset is never asked for a rate.
    if (platitorTVA_ && rateItem_.empty()) {
        return refuse("Selectati cota TVA !", "Cota TVA", Field::cboCotaTVA);
    }
    if (currency_.empty()) return refuse("Selectati moneda !", "Moneda", Field::cboMoneda);

    // The price is stored as typed; AmountInput::read only confirmed that it reads as a number.
    const ProductRow row{.DenumireProdus = name_,
                         .UM = unit_,
                         .PretUnitar = price_,
                         .PretUnitarIncExcTVA = platitorTVA_ ? includeTVA_ : true,
                         .CotaTVA = platitorTVA_ ? rateItem_ : "0",
                         .Moneda = currency_};
    try {
        ProductStore store(db_);
        Transaction transaction(db_);
        // The generated ID is not kept, so id_ stays empty after an add.
        if (!id_) {
            store.add(row);
        } else if (!store.update(*id_, row)) {
            // Another installation deleted the row while the window was open: writing nothing
            // and closing would pass for a saved change.
            prompter_.showMessage(MessageIcon::Warning, "Produsul nu mai exista in nomenclator !",
                                  "Modifica date produs");
            return {false, Field::None};
        }
        // Reached only after an add or a successful update, because the returns above skip it.
        transaction.commit();
    } catch (const std::runtime_error&) {
        // Any runtime_error from the store or the transaction ends here, and the window stays open
        // with nothing reported as saved.
        prompter_.showMessage(MessageIcon::Error, "Datele produsului nu au putut fi salvate !",
                              caption());
        return {false, Field::None};
    }
    return {true, Field::None};
}

std::string EditProdusNomenclatorModel::caption() const {
    // Follows id_, so the caption changes as soon as Modifica succeeds or Adauga resets.
    return id_ ? "Modifica date produs" : "Adauga produs nou";
}

std::string EditProdusNomenclatorModel::buttonCaption() const {
    return id_ ? "Modifica" : "Adauga";
}

}  // namespace quorint

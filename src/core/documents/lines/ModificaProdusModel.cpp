/*
 * Backs the line edit window for one row of a LinesModel. It copies that line into its own fields
 * and recomputes the value and VAT boxes as they change. Modifica hands the fields back to
 * LinesModel::Modifica, which rebuilds the line in place. The rate list, payer status, checks and
 * limits come from the LinesModel, which must outlive this model. The row index is fixed at
 * construction.
 */
#include "core/documents/lines/ModificaProdusModel.h"

#include "core/documents/lines/CharacterLimit.h"
#include "core/documents/lines/LineArithmetic.h"
#include "core/documents/lines/VatRateItem.h"

namespace quorint {

ModificaProdusModel::ModificaProdusModel(LinesModel& lines, std::size_t row)
    : lines_(lines), row_(row) {
    // at() throws std::out_of_range for a row past the list.
    const DocumentLine& line = lines_.lines().at(row_);
    name_ = line.ProdusDenumire;
    unit_ = line.ProdusUM;
    quantity_ = line.ProdusCantitate;
    // Only the stored text "da" means the price includes VAT; any other text means it does not.
    includesVat_ = line.ProdusPretUnitarIncExcTVA == "da";
    // A non-payer's edit keeps an empty rate item.
    if (lines_.platitorTVA()) rateItem_ = line.ProdusCotaTVA;
    // The price shown is derived by LineArithmetic from the whole line, not copied from its price
    // cell.
    price_ = LineArithmetic::typedUnitPrice(line);
    recompute();
}

bool ModificaProdusModel::setProdus(std::string_view name) {
    CharacterLimit::Result limited = CharacterLimit::apply(name, kNameMaxCharacters);
    name_ = std::move(limited.text);
    return limited.cut;
}

void ModificaProdusModel::setUM(std::string_view unit) {
    unit_ = CharacterLimit::apply(unit, LinesModel::kUnitMaxCharacters).text;
}

void ModificaProdusModel::setCantitate(std::string_view quantity) {
    quantity_ = CharacterLimit::apply(quantity, LinesModel::kNumberMaxCharacters).text;
    recompute();
}

void ModificaProdusModel::setPretUM(std::string_view price) {
    price_ = CharacterLimit::apply(price, LinesModel::kNumberMaxCharacters).text;
    recompute();
}

// Unlike the entry row, this choice is not saved to the settings.
void ModificaProdusModel::setPretIncTVA(bool includesVat) {
    includesVat_ = includesVat;
    recompute();
}

void ModificaProdusModel::selectCotaTVA(std::size_t index) {
    // The position refers to the LinesModel's rate list.
    if (index >= lines_.cboCotaTVA().size()) return;
    rateItem_ = lines_.cboCotaTVA()[index];
    recompute();
}

LinesModel::Outcome ModificaProdusModel::Modifica() {
    // Without a quantity the unit price cannot be derived from the value: the checks of
    // "Adauga" apply here too.
    const LinesModel::Outcome checked = lines_.checkLineFields(name_, quantity_, price_);
    if (!checked.done) return checked;
    // A typed line's checks have passed, so LinesModel::Modifica can refuse only for a missing row
    // or an overflow.
    const bool written = lines_.Modifica(row_, {.name = name_,
                                                .unit = unit_,
                                                .quantity = quantity_,
                                                .price = price_,
                                                .rateItem = rateItem_,
                                                .priceIncludesVat = includesVat_,
                                                .payer = lines_.platitorTVA()});
    // On a refusal, the focus goes to the quantity.
    return LinesModel::Outcome{written,
                               written ? LinesModel::Field::None : LinesModel::Field::txtCantitate};
}

// LinesModel asks for confirmation before removing the row.
bool ModificaProdusModel::Sterge() { return lines_.Sterge(row_); }

// A payer's window is taller than a non-payer's.
int ModificaProdusModel::heightTwips() const { return lines_.platitorTVA() ? 3705 : 2880; }

void ModificaProdusModel::recompute() {
    const auto values = LineArithmetic::compute(quantity_, price_, VatRateItem::percent(rateItem_),
                                                includesVat_, lines_.platitorTVA());
    // When LineArithmetic gives no result, both boxes are blanked.
    value_ = values ? values->valoare : std::string();
    vat_ = values ? values->valoareTVA : std::string();
}

}  // namespace quorint

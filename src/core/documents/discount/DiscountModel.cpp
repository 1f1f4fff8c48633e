/*
 * Turns the discount window's choices into one document line. Deschide reads the editor's line
 * list to set the selected product, the rate list and the starting mode. The setters keep the
 * percentage and amount boxes in step, and in percentage mode recompute derives the amount from
 * the percentage and a base. Aplica checks the boxes in a fixed order, then writes the line
 * through the editor's entry row with the product nomenclator switched off. A discount on one
 * product is placed right under that product's line.
 */
#include "core/documents/discount/DiscountModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"
#include "core/text/KeyFilter.h"

namespace quorint {

namespace {

// Every "-" is removed wherever it stands, not only a leading one: "1-0" becomes "10".
std::string withoutMinus(std::string_view text) {
    std::string kept(text);
    kept.erase(std::remove(kept.begin(), kept.end(), '-'), kept.end());
    return kept;
}

// True for an empty text and for one that trimBlanks leaves empty.
bool blank(std::string_view text) { return AsciiText::trimBlanks(text).empty(); }

}  // namespace

DiscountModel::DiscountModel(DocumentEditor& editor, Prompter& prompter)
    : editor_(editor), prompter_(prompter) {}

void DiscountModel::Deschide(std::optional<std::size_t> intSelectedIndex) {
    const LinesModel& lines = editor_.lines();
    payer_ = lines.platitorTVA();
    hasLines_ = !lines.lines().empty();
    // The selection is reset before anything is read, so an empty list keeps no product from an
    // earlier opening.
    selected_.reset();
    selectedName_.clear();
    selectedValue_.clear();
    selectedLabel_.clear();
    if (hasLines_) {
        // No index means the first line and one past the end is clamped to the last: 5 on a list
        // of 3 selects index 2. The subtraction cannot wrap because the list is not empty here.
        selected_ = std::min(intSelectedIndex.value_or(0), lines.lines().size() - 1);
        const DocumentLine& line = lines.lines()[*selected_];
        selectedName_ = line.ProdusDenumire;
        selectedValue_ = line.ProdusValoareFaraTVA;
        selectedLabel_ =
            "(" + CharacterLimit::apply(selectedName_, kShownNameCharacters).text + " ...) ";
    }
    rateItems_ = lines.cboCotaTVA();
    rateIndex_ = payer_ ? lines.cotaTVAIndex() : std::nullopt;
    scope_ = Scope::TotalProduse;
    setMode(hasLines_ ? Mode::Procent : Mode::ValoareFixa);
    // Overrides setMode's focus: with no lines setMode leaves the caret nowhere, but on opening
    // the fixed amount box still takes it.
    focus_ = hasLines_ ? Field::txtProcent : Field::txtValoare;
}

std::string_view DiscountModel::optValoareFixaCaption() const {
    return payer_ ? " Valoare fixa (fara TVA) " : " Valoare fixa ";
}

void DiscountModel::setMode(Mode mode) {
    // Without lines, percentage mode is refused and mode, boxes and focus stay as they were.
    if (mode == Mode::Procent && !hasLines_) return;
    mode_ = mode;
    percent_.clear();
    amount_.clear();
    focus_ =
        mode == Mode::Procent ? Field::txtProcent : (hasLines_ ? Field::txtValoare : Field::None);
}

void DiscountModel::setScope(Scope scope) {
    // A per-product scope is refused without lines, since no selected line gives a base.
    if (scope == Scope::ProdusSelectat && !hasLines_) return;
    scope_ = scope;
    // The amount follows the new base at once.
    recompute();
}

void DiscountModel::setProcent(std::string_view text) {
    // A discount lowers the total whatever sign was typed: -10 is read as 10.
    percent_ = withoutMinus(text);
    recompute();
}

// Kept as typed, sign included, and not recomputed; Aplica drops the sign when it builds the
// price.
void DiscountModel::setValoare(std::string_view text) { amount_ = text; }

void DiscountModel::selectCotaTVA(std::size_t index) {
    // An index outside the rate list is ignored and the previous rate kept.
    if (index < rateItems_.size()) rateIndex_ = index;
}

bool DiscountModel::acceptsKey(Field box, char32_t key, std::size_t caret) const {
    switch (box) {
        case Field::txtProcent:
            return KeyFilter::acceptNumeric(key, percent_, caret);
        case Field::txtValoare:
            return KeyFilter::acceptNumeric(key, amount_, caret);
        case Field::None:
            break;
    }
    return false;
}

void DiscountModel::recompute() {
    // Only percentage mode derives the amount; in fixed mode amount_ is what the user typed.
    if (mode_ != Mode::Procent) return;
    const LinesModel& lines = editor_.lines();
    // The base is the selected line's value without VAT or the list's total value: 10 % of 250
    // gives 25, written with the list's value pattern.
    const Amount base = AmountText::read(scope_ == Scope::ProdusSelectat
                                             ? selectedValue_
                                             : lines.totalText(LinesModel::Total::txtTotalValoare));
    try {
        amount_ = AmountText::format(AmountText::read(percent_) / Amount(100) * base,
                                     lines.valuePattern());
    } catch (const std::overflow_error&) {
        // No amount holds the result; "Aplica" says so instead of adding a wrong line.
        amount_.clear();
    }
}

// Only the percentage form and the per-product form add details; a fixed discount on the total is
// "Discount " with its trailing blank.
std::string DiscountModel::lineName() const {
    const bool percent = mode_ == Mode::Procent;
    if (scope_ == Scope::ProdusSelectat) {
        return percent ? "Discount " + percent_ + " %" + " (" + selectedName_ + ")"
                       : "Discount (" + selectedName_ + ")";
    }
    return percent ? "Discount " + percent_ + " %" : std::string("Discount ");
}

DiscountModel::Outcome DiscountModel::Aplica() {
    // Order of checks: the current mode's box is filled, the percentage is valid, an amount
    // exists, then the amount fits the price.
    if (mode_ == Mode::Procent && blank(percent_)) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti procentul discountului !",
                              "Procent discount");
        return {false, Field::txtProcent};
    }
    if (mode_ == Mode::ValoareFixa && blank(amount_)) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti valoarea discountului !",
                              "Valoare discount");
        return {false, Field::txtValoare};
    }
    if (mode_ == Mode::Procent && !AmountInput::percentage(percent_)) {
        prompter_.showMessage(MessageIcon::Information,
                              "Procentul discountului \"" + percent_ +
                                  "\" nu este valid: introduceti un numar mai mare decat 0 si "
                                  "cel mult 100, cu \".\" pentru zecimale !",
                              "Procent discount");
        return {false, Field::txtProcent};
    }
    // In percentage mode an empty amount means recompute could not derive one, so the caret goes
    // back to the percentage it comes from.
    if (blank(amount_)) {
        prompter_.showMessage(MessageIcon::Error, "Introduceti numere valide !", "Quorint");
        return {false, Field::txtProcent};
    }
    // The line's price is the amount with a "-" in front: it must be a number above 0 and fit
    // the price box whole, or the line would be worth 0, more or less than the discount.
    const std::string price = "-" + withoutMinus(amount_);
    // An amount of "12.50" gives the price "-12.50", 6 characters, which must fit the price box's
    // limit.
    if (!AmountInput::positive(withoutMinus(amount_)) ||
        price.size() > LinesModel::kNumberMaxCharacters) {
        prompter_.showMessage(MessageIcon::Information,
                              "Valoarea discountului \"" + amount_ +
                                  "\" nu este valida: introduceti un numar mai mare decat 0, cu "
                                  "\".\" pentru zecimale, de cel mult " +
                                  std::to_string(LinesModel::kNumberMaxCharacters - 1) +
                                  " caractere !",
                              "Valoare discount");
        return {false, mode_ == Mode::Procent ? Field::txtProcent : Field::txtValoare};
    }
    LinesModel& lines = editor_.lines();
    // The price includes VAT only for a non-payer, so a payer's amount is taken without VAT, as
    // the fixed amount caption says.
    lines.setPretIncTVA(!payer_);

    // The discount is no product: it must never enter the product nomenclator.
    ProductSection& products = editor_.parties().product();
    const bool productsKept = products.kept();
    // Switched off so setProdus fills nothing from a matching product and the line stays out of
    // the nomenclator.
    if (productsKept) products.setKept(false);
    editor_.setProdus(lineName());
    lines.setUM("Buc");
    lines.setCantitate("1");
    // The sign is the discount's own; a typed one would make the price unreadable.
    lines.setPretUM(price);
    if (payer_ && rateIndex_) lines.selectCotaTVA(*rateIndex_);
    const bool added = lines.Adauga(LinesModel::Source::Made).done;
    // Only a line that was added is moved, so a failed add moves none.
    if (added && scope_ == Scope::ProdusSelectat && selected_) lines.placeLastUnder(*selected_);
    // Restored whether or not the line was added.
    if (productsKept) products.setKept(true);
    return {added, Field::None};
}

}  // namespace quorint

/*
 * Backs the advance window. Deschide fills the rate list from the company's VAT rates and puts
 * back rate, base and VAT from the values the editor holds, deriving the value collected as their
 * sum. Typing the value or choosing a rate recomputes base and VAT, while typing base or VAT only
 * stores the text. Salveaza checks base and VAT and writes rate, base and VAT into the held
 * values, which outlive the model.
 */
#include "core/documents/advance/AvansTvaLaIncasareModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/KeyFilter.h"

namespace quorint {

AvansTvaLaIncasareModel::AvansTvaLaIncasareModel(Database& db, AdvanceValues& held,
                                                 Prompter& prompter)
    : db_(db), held_(held), prompter_(prompter) {}

void AvansTvaLaIncasareModel::Deschide() {
    // Rebuilt at each opening. Two stored rows at 19 both give "19%", and that text is listed
    // once.
    rates_.clear();
    // A failing read leaves the list empty rather than half filled.
    try {
        for (const VatRateRow& rate : VatRateStore(db_).list()) {
            std::string item = std::to_string(rate.ValoareCotaTVA) + "%";
            if (std::find(rates_.begin(), rates_.end(), item) == rates_.end()) {
                rates_.push_back(std::move(item));
            }
        }
    } catch (const std::runtime_error&) {
        // An empty list: the rate can still be typed.
        rates_.clear();
    }
    rate_ = held_.strCotaTVA;
    base_ = held_.strBazaIncasata;
    vat_ = held_.strTvaIncasat;
    value_.clear();
    // Only when both are held: base "100" and VAT "19" bring back "119".
    if (!base_.empty() && !vat_.empty()) {
        try {
            value_ = AmountText::plain(AmountText::read(base_) + AmountText::read(vat_));
        } catch (const std::overflow_error&) {
            // Two held numbers no sum holds: the value is typed again.
            value_.clear();
        }
    }
}

void AvansTvaLaIncasareModel::setValoareIncasata(std::string_view text) {
    // Limited to kMaxCharacters (15) before the split is recomputed from it.
    value_ = CharacterLimit::apply(text, kMaxCharacters).text;
    recompute();
}

void AvansTvaLaIncasareModel::setCotaTVA(std::string_view text) {
    // Not limited in length; the new rate immediately re-splits the value collected.
    rate_ = text;
    recompute();
}

void AvansTvaLaIncasareModel::setBazaIncasata(std::string_view text) {
    // Base and VAT typed by hand do not recompute anything, so they stand until the value or the
    // rate changes again.
    base_ = CharacterLimit::apply(text, kMaxCharacters).text;
}

void AvansTvaLaIncasareModel::setTvaIncasat(std::string_view text) {
    vat_ = CharacterLimit::apply(text, kMaxCharacters).text;
}

// txtTvaIncasat, and any value outside the three, falls through to the VAT text.
const std::string& AvansTvaLaIncasareModel::text(Box box) const {
    switch (box) {
        case Box::txtValoareIncasata:
            return value_;
        case Box::txtBazaIncasata:
            return base_;
        case Box::txtTvaIncasat:
            break;
    }
    return vat_;
}

bool AvansTvaLaIncasareModel::acceptsKey(Box box, char32_t key, std::size_t caret) const {
    return KeyFilter::acceptNumeric(key, text(box), caret);
}

void AvansTvaLaIncasareModel::recompute() {
    const Amount value = AmountText::read(value_);
    const Amount rate = VatRateItem::percent(rate_);
    try {
        // The amount collected already holds its VAT: 119 at 19 % is 100 and 19.
        const Amount whole = Amount(100) + rate;
        // whole is zero only at a rate of -100; the VAT is then zero instead of a division by
        // zero.
        const Amount vat = whole == Amount() ? Amount() : value * rate / whole;
        vat_ = AmountText::fmt2(vat);
        // Base is what remains of the value, so base plus VAT always equals the value as read. On
        // overflow, both boxes are emptied.
        base_ = AmountText::fmt2(value - vat);
    } catch (const std::overflow_error&) {
        vat_.clear();
        base_.clear();
    }
}

bool AvansTvaLaIncasareModel::Salveaza() {
    // Checks base before VAT. The first text that is not a number is reported and ends the save,
    // with held_ left unchanged.
    for (const auto& [typed, label] :
         {std::pair{&base_, "Baza incasata"}, std::pair{&vat_, "TVA"}}) {
        // An empty box passes and is held empty.
        if (!typed->empty() && !AmountInput::read(*typed)) {
            prompter_.showMessage(MessageIcon::Information,
                                  std::string(label) + " \"" + *typed +
                                      "\" nu este un numar: introduceti cifre, cu \".\" pentru "
                                      "zecimale !",
                                  std::string(kCaption));
            return false;
        }
    }
    // value_ is not held; the next Deschide derives it again from base and VAT.
    held_ = {rate_, base_, vat_};
    return true;
}

}  // namespace quorint

/*
 * Keeps the VAT rate list in memory for the rate tab. Populeaza puts the rates from
 * kBuiltInVatRates first, then merges stored rates that are neither marked built in nor equal to a
 * built-in one, then sorts by Romanian name order. Adauga and Sterge change only the list; write
 * replaces the table with it. A row is built in when CotaTVADefault holds kBuiltInVatRateMark, and
 * deletable and Sterge both depend on that mark.
 */
#include "core/configuration/series/VatRatesModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/foundation/storage/BuiltInVatRates.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"
#include "core/text/RomanianOrder.h"

namespace quorint {

namespace {

constexpr std::size_t kNameLimit = 20;
constexpr std::size_t kValueLimit = 2;

bool isBuiltIn(const VatRateRow& row) { return row.CotaTVADefault == kBuiltInVatRateMark; }

}  // namespace

VatRatesModel::VatRatesModel(Database& db, Prompter& prompter) : db_(db), prompter_(prompter) {}

void VatRatesModel::sortRows() {
    // Stable, so rates sharing a name keep their order: built-in ones before stored ones.
    std::stable_sort(rows_.begin(), rows_.end(), [](const VatRateRow& a, const VatRateRow& b) {
        return RomanianOrder::less(a.DenumireCotaTVA, b.DenumireCotaTVA);
    });
}

void VatRatesModel::Populeaza() {
    rows_.clear();
    for (const BuiltInVatRate& builtIn : kBuiltInVatRates) {
        rows_.push_back({.DenumireCotaTVA = std::string(builtIn.DenumireCotaTVA),
                         .ValoareCotaTVA = builtIn.ValoareCotaTVA,
                         .CotaTVADefault = std::string(kBuiltInVatRateMark)});
    }
    // Duplicates are looked for among the built-in rows only, not among the stored rows added
    // after them.
    const std::size_t builtInCount = rows_.size();
    try {
        for (VatRateRow& stored : VatRateStore(db_).list()) {
            // Stored rows marked built in are dropped, because the built-in rows come from
            // kBuiltInVatRates instead.
            if (isBuiltIn(stored)) continue;
            // A user's rate that a later version made built in would otherwise show twice.
            const auto same = [&stored](const VatRateRow& row) {
                return row.ValoareCotaTVA == stored.ValoareCotaTVA &&
                       AsciiText::equalsIgnoringCase(row.DenumireCotaTVA, stored.DenumireCotaTVA);
            };
            const auto builtInEnd = rows_.begin() + static_cast<std::ptrdiff_t>(builtInCount);
            // A stored rate matching a built-in one in value and in name, ignoring case, is
            // skipped.
            if (std::any_of(rows_.begin(), builtInEnd, same)) continue;
            rows_.push_back(std::move(stored));
        }
    } catch (const std::runtime_error&) {
        // The built-in rates alone.
    }
    sortRows();
}

void VatRatesModel::setDenumire(std::string_view text) {
    // The name is only cut to length; unlike a series, any character is kept.
    denumire_ = CharacterLimit::apply(text, kNameLimit).text;
}

void VatRatesModel::setValoare(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        // Digits past the second are dropped: "1a9 5" gives "19".
        if (c >= '0' && c <= '9' && digits.size() < kValueLimit) digits += c;
    }
    valoare_ = digits;
}

VatRatesModel::Outcome VatRatesModel::Adauga() {
    if (denumire_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Completati denumirea cotei TVA !",
                              "Denumire cota TVA");
        return {.focus = Focus::Denumire};
    }
    if (valoare_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Completati valoarea cotei TVA !",
                              "Valoare cota TVA");
        return {.focus = Focus::Valoare};
    }
    // std::exchange moves each field into the row and clears it in one step. valoare_ holds one or
    // two digits here, so stoll cannot fail: "09" gives 9.
    rows_.push_back({.DenumireCotaTVA = std::exchange(denumire_, {}),
                     .ValoareCotaTVA = std::stoll(std::exchange(valoare_, {})),
                     .CotaTVADefault = ""});
    sortRows();
    return {.done = true};
}

bool VatRatesModel::deletable(std::size_t row) const {
    return row < rows_.size() && !isBuiltIn(rows_[row]);
}

bool VatRatesModel::Sterge(std::size_t row) {
    if (row >= rows_.size()) return false;
    // The question comes before the built-in check. The window normally hides the button of a
    // built-in rate, because deletable is false for it.
    if (!prompter_.askYesNo(MessageIcon::Question,
                            "Este posibil sa fi eliberat documente cu aceasta cota TVA, sigur "
                            "doriti sa o stergeti ?",
                            "Stergere cota TVA")) {
        return false;
    }
    if (isBuiltIn(rows_[row])) {
        prompter_.showMessage(MessageIcon::Error, "Nu puteti sterge cotele TVA default !",
                              "Cota TVA default");
        return false;
    }
    // Only the list changes; write makes it permanent.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    return true;
}

bool VatRatesModel::write() {
    try {
        // The built-in rows are written too, with their mark, so Populeaza can tell them apart on
        // the next read.
        VatRateStore(db_).replaceAll(rows_);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace quorint

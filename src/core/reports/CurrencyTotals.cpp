/*
 * Keeps one vector of AmountSum per currency, one sum per amount column, and hands it out through
 * of. inOrder then reads every running sum into an Amount and sorts the currencies for display.
 */
#include "core/reports/CurrencyTotals.h"

#include <algorithm>

namespace quorint {

std::vector<AmountSum>& CurrencyTotals::of(std::string_view currency) {
    // Tries the currency used last before searching the whole list.
    if (last_ < currencies_.size() && currencies_[last_].currency == currency) {
        return currencies_[last_].sums;
    }
    const auto found =
        std::find_if(currencies_.begin(), currencies_.end(),
                     [currency](const Sums& sums) { return sums.currency == currency; });
    if (found != currencies_.end()) {
        last_ = static_cast<std::size_t>(found - currencies_.begin());
    } else {
        last_ = currencies_.size();
        // A currency not seen before is appended with columns_ fresh sums; last_ then points at
        // it.
        currencies_.push_back(Sums{std::string(currency), std::vector<AmountSum>(columns_)});
    }
    return currencies_[last_].sums;
}

std::vector<CurrencyTotals::Total> CurrencyTotals::inOrder() const {
    std::vector<Total> totals;
    totals.reserve(currencies_.size());
    for (const Sums& currency : currencies_) {
        Total total{currency.currency, {}};
        total.sums.reserve(currency.sums.size());
        for (const AmountSum& sum : currency.sums) total.sums.push_back(sum.sum());
        totals.push_back(std::move(total));
    }
    // Lei sorts before everything else, and the rest sort by byte-wise string order: {"USD",
    // "RON", "EUR"} come out as RON, EUR, USD.
    std::sort(totals.begin(), totals.end(), [](const Total& a, const Total& b) {
        const bool aLei = a.currency == kLei;
        const bool bLei = b.currency == kLei;
        if (aLei != bLei) return aLei;
        return a.currency < b.currency;
    });
    return totals;
}

}  // namespace quorint

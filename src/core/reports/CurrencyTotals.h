#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/AmountSum.h"
#include "core/text/Amount.h"

namespace quorint {

// The sums of a list's amount columns kept apart by currency: an amount in lei and one in euro
// never add into one number. Rows come in any order of currencies; the totals come out with lei
// first, then the other currencies in alphabetical order, so a list shows them in the same
// order whatever its sort.
class CurrencyTotals {
  public:
    static constexpr const char* kLei = "RON";

    struct Total {
        std::string currency;
        // One per amount column, in the order the columns were given.
        std::vector<Amount> sums;
    };

    explicit CurrencyTotals(std::size_t columns) : columns_(columns) {}

    // The running sums of the rows in `currency`, one per amount column, for a row to add its
    // cells to. The currency is taken as written: "" and "RON" are two currencies here.
    std::vector<AmountSum>& of(std::string_view currency);
    // Every currency that had a row: lei first, then the others alphabetically.
    std::vector<Total> inOrder() const;

  private:
    struct Sums {
        std::string currency;
        std::vector<AmountSum> sums;
    };

    std::size_t columns_;
    // A list holds a handful of currencies, and its rows mostly follow one another in the same
    // currency, so the one used last is tried first and the others are searched in order.
    std::vector<Sums> currencies_{};
    std::size_t last_ = 0;
};

}  // namespace quorint

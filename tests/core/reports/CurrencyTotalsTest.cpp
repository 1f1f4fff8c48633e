#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/reports/CurrencyTotals.h"
#include "core/text/Amount.h"

namespace quorint::test {
namespace {

// Rows of lei, euro, dollars and francs arriving interleaved, as a list sorted by client or
// date gives them: each currency's sums hold only its own rows, lei come first and the others
// follow alphabetically, whatever order they arrived in.
TEST(CurrencyTotalsTest, EachCurrencyAddsItsOwnRowsAndLeiComeFirst) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"USD", {"1.10", "5"}}, {"EUR", {"0.10", "1"}}, {"USD", {"2.20", "-1"}},
        {"RON", {"100", "2"}},  {"EUR", {"0.20", ""}},  {"CHF", {"3", "3"}},
        {"RON", {"-0.50", ""}}, {"EUR", {"12", "0.7"}},
    };
    CurrencyTotals totals(2);
    for (const auto& [currency, cells] : rows) {
        auto& sums = totals.of(currency);
        ASSERT_EQ(sums.size(), 2u);
        for (std::size_t i = 0; i < cells.size(); ++i) sums[i].add(cells[i]);
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    for (const CurrencyTotals::Total& total : totals.inOrder()) {
        std::vector<std::string> sums;
        for (const Amount& sum : total.sums) sums.push_back(sum.toString());
        shown.emplace_back(total.currency, sums);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::vector<std::string>>>{
                         {"RON", {"99.5", "2"}},
                         {"CHF", {"3", "3"}},
                         {"EUR", {"12.3", "1.7"}},
                         {"USD", {"3.3", "4"}},
                     }));
}

TEST(CurrencyTotalsTest, NoRowNoCurrency) { EXPECT_TRUE(CurrencyTotals(3).inOrder().empty()); }

}  // namespace
}  // namespace quorint::test

/*
 * Checks the chart command's turnover table against six invoices the fixture writes into the
 * emptied demonstration company. The text output has a header of month names, then one row per
 * year with a column for each month. --json carries the same figures.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "CliInstallation.h"
#include "TurnoverDocument.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

// The demonstration company holding only the documents a test adds.
class CliChartTest : public CliInstallation {
  protected:
    CliChartTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        Database db = demo();
        // With every document deleted first, only the six rows below count towards the totals.
        db.execute("DELETE FROM tblDocumente");
        for (const auto& [date, total, currency, cancelled] :
             {std::tuple{"2014-03-10 00:00:00", "100.00", "RON", false},
              std::tuple{"2015-03-02 00:00:00", "10.10", "RON", false},
              std::tuple{"2015-03-20 00:00:00", "0.20", "RON", false},
              std::tuple{"2015-05-15 00:00:00", "7.00", "RON", false},
              std::tuple{"2015-05-16 00:00:00", "500.00", "RON", true},
              std::tuple{"2015-06-01 00:00:00", "42.50", "EUR", false}}) {
            addTurnoverDocument(db, "Factura", date, total, currency, cancelled);
        }
    }
};

const std::string kHeader =
    "An\tIanuarie\tFebruarie\tMartie\tAprilie\tMai\tIunie\tIulie\tAugust\tSeptembrie\t"
    "Octombrie\tNoiembrie\tDecembrie\n";

TEST_F(CliChartTest, ARowPerYearAndAColumnPerMonth) {
    const auto ron = cli({"--company", "Demo", "chart"});
    ASSERT_EQ(ron.exitCode, 0) << ron.err;
    // March 2015 adds 10.10 and 0.20 to give 10.3. May shows 7 because the cancelled 500.00 is
    // left out. The EUR invoice of June is not counted in RON, and zeros print with no decimals.
    EXPECT_EQ(ron.out, kHeader +
                           "2014\t0\t0\t100\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
                           "2015\t0\t0\t10.3\t0\t7\t0\t0\t0\t0\t0\t0\t0\n");

    const auto usd = cli({"--company", "Demo", "chart", "--currency", "USD"});
    ASSERT_EQ(usd.exitCode, 0) << usd.err;
    // No invoice is in USD, so only the header is printed.
    EXPECT_EQ(usd.out, kHeader);

    const auto eur = cli({"--company", "Demo", "chart", "--currency=EUR", "--json"});
    ASSERT_EQ(eur.exitCode, 0) << eur.err;
    for (const char* expected :
         {R"("currency": "EUR")", R"("year": 2015)", R"("42.5")", R"("Decembrie")"}) {
        EXPECT_NE(eur.out.find(expected), std::string::npos) << expected << "\n" << eur.out;
    }
    // The EUR chart holds only years with EUR invoices, so 2014 never appears.
    EXPECT_EQ(eur.out.find("2014"), std::string::npos) << eur.out;
}

TEST_F(CliChartTest, UsageErrors) {
    // A missing company, an unknown currency, an option the command does not take and an extra
    // argument each exit with 2 and a message prefixed by the program name.
    for (const auto& args :
         {std::vector<std::string>{"chart"},
          std::vector<std::string>{"--company", "Demo", "chart", "--currency", "GBP"},
          std::vector<std::string>{"--company", "Demo", "chart", "--yes"},
          std::vector<std::string>{"--company", "Demo", "chart", "extra"}}) {
        const auto run = cli(args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_NE(run.err.find("quorint-cli: "), std::string::npos);
    }
}

}  // namespace
}  // namespace quorint::test

/*
 * Checks the Date_Factura text a collection stores and the text shown from it. forInvoices writes
 * one "SERIESNUMBER / dd.mm.yyyy" entry per paid invoice, in list order. Each entry is followed by
 * a comma and a blank, and is marked "(partial)" when the collected amount is below the invoice's
 * rest. withoutInvoice appends two blanks to free text, and shown removes the last two characters
 * of whatever was stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/collections/DateFactura.h"
#include "core/text/Amount.h"

namespace quorint::test {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Builds a calendar date from plain numbers, since the chrono types take year, month and day
// separately.
year_month_day date(int y, unsigned m, unsigned d) { return {year(y), month(m), day(d)}; }

// rest is what the invoice still owed and collected is what this collection pays of it. Both are
// parsed from text with Amount::parse.
DateFactura::PaidInvoice paid(std::string series, std::string number, year_month_day on,
                              const char* rest, const char* collected) {
    return {std::move(series), std::move(number), on, Amount::parse(rest),
            Amount::parse(collected)};
}

TEST(DateFacturaWrite, OneEntryPerInvoiceInListOrder) {
    struct Case {
        std::vector<DateFactura::PaidInvoice> invoices;
        const char* expected;
    };
    // Amounts compare as numbers, not text: 238.00 collected as 238 is paid in full, while a rest
    // of 238.01 against 238 is partial. An empty list yields an empty text with no terminator.
    const Case cases[] = {
        {{paid("FCT", "12", date(2015, 3, 5), "100", "100"),
          paid("FCT", "13", date(2015, 3, 6), "50", "20")},
         "FCT12 / 05.03.2015, FCT13 / 06.03.2015(partial), "},
        {{paid("FCT", "13", date(2015, 3, 6), "50", "20"),
          paid("FCT", "12", date(2015, 3, 5), "100", "100")},
         "FCT13 / 06.03.2015(partial), FCT12 / 05.03.2015, "},
        // An amount set back to 0 still lists the invoice, in part while it keeps a rest.
        {{paid("A", "1", date(2024, 1, 9), "238.00", "0")}, "A1 / 09.01.2024(partial), "},
        {{paid("A", "1", date(2024, 1, 9), "0", "0")}, "A1 / 09.01.2024, "},
        {{paid("A", "1", date(2024, 12, 31), "238.00", "238")}, "A1 / 31.12.2024, "},
        {{paid("A", "1", date(2024, 12, 31), "238.01", "238")}, "A1 / 31.12.2024(partial), "},
        // Series and number as the list shows them, nothing added or trimmed between.
        {{paid("FCT ", "007", date(2024, 2, 29), "10", "10")}, "FCT 007 / 29.02.2024, "},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFactura::forInvoices(c.invoices), c.expected);
    }
}

// The two blanks stand where an invoice list ends in ", ", so shown can drop two characters from
// either kind of text.
TEST(DateFacturaWrite, CollectionWithoutInvoiceEndsInTwoBlanks) {
    EXPECT_EQ(DateFactura::withoutInvoice("Avans lucrari"), "Avans lucrari  ");
    EXPECT_EQ(DateFactura::withoutInvoice(""), "  ");
}

TEST(DateFacturaShown, DropsTheTerminator) {
    struct Case {
        std::string stored;
        const char* shown;
    };
    // Texts of fewer than two characters come out empty rather than failing, and a text of exactly
    // two blanks does too.
    const Case cases[] = {
        {"FCT12 / 05.03.2015, FCT13 / 06.03.2015(partial), ",
         "FCT12 / 05.03.2015, FCT13 / 06.03.2015(partial)"},
        {"FCT1 / 01.03.2024, ", "FCT1 / 01.03.2024"},
        {DateFactura::withoutInvoice("Avans lucrari"), "Avans lucrari"},
        {DateFactura::withoutInvoice("Plată în avans"), "Plată în avans"},
        // Characters, not bytes: a damaged text never loses half of one.
        {"Plată ță", "Plată "},
        {"abc", "a"},
        {"  ", ""},
        {"x", ""},
        {"ț", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The stored text is printed on failure between quotes, so trailing blanks stay visible.
        EXPECT_EQ(DateFactura::shown(c.stored), c.shown) << '"' << c.stored << '"';
    }
}

}  // namespace
}  // namespace quorint::test

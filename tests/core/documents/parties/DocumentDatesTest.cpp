/*
 * Tests how DocumentDates derives the due date from the document date and a number of due days,
 * and how that number is validated and kept in tblSetari as the default. Each test writes or reads
 * the stored default through the company file. It then opens a DocumentDates with a fixed clock
 * and a scripted prompter that records messages.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/documents/parties/DocumentDates.h"

namespace quorint::test {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

year_month_day date(int y, unsigned m, unsigned d) { return {year{y}, month{m}, day{d}}; }

class DocumentDatesTest : public CompanyFile {
  protected:
    // Sets the stored default that open() reads.
    void keepDueDays(int days) {
        db_->execute("UPDATE tblSetari SET NrZileScadenta = ? WHERE ID = 1", days);
    }

    ScriptedPrompter prompter_;
};

TEST_F(DocumentDatesTest, OpeningGivesTodayAndTheKeptDueDaysAcrossTheYearEnd) {
    keepDueDays(30);
    // A minute before midnight still counts as that day; 30 days from December 10 lands on January
    // 9 of the next year.
    FixedClock clock(2024, 12, 10, 23, 59, 0);
    DocumentDates dates(*db_, clock, prompter_);
    dates.open();
    EXPECT_EQ(dates.documentDate(), date(2024, 12, 10));
    EXPECT_EQ(dates.dueDate(), date(2025, 1, 9));
    EXPECT_EQ(dates.dueDaysText(), "30");

    // Moving the document date keeps the 30 days and shifts the due date with it.
    dates.setDocumentDate(date(2024, 12, 15));
    EXPECT_EQ(dates.dueDate(), date(2025, 1, 14));
    EXPECT_EQ(dates.dueDays(), 30);
}

TEST_F(DocumentDatesTest, DueDaysMoveTheDueDateAndBecomeTheDefault) {
    struct Case {
        std::string typed;
        bool accepted;
        std::string shown;
        year_month_day due;
    };
    // The cases run in order on one object, so each rejected entry keeps the 366 accepted just
    // before it, both shown and stored.
    const std::vector<Case> cases{
        {"45", true, "45", date(2024, 3, 15)},  // through 29 February of a leap year
        {"", true, "0", date(2024, 1, 30)},        {"366", true, "366", date(2025, 1, 30)},
        {"1000", false, "366", date(2025, 1, 30)}, {"1a", false, "366", date(2025, 1, 30)},
        {"-1", false, "366", date(2025, 1, 30)},
    };
    // From January 30, 45 days passes February 29 and reaches March 15. An empty box counts as 0,
    // and 366 days covers the leap year to the same date.
    FixedClock clock(2024, 1, 30, 8, 0, 0);
    DocumentDates dates(*db_, clock, prompter_);
    dates.open();
    for (const auto& c : cases) {
        SCOPED_TRACE("typed " + c.typed);
        EXPECT_EQ(dates.setDueDays(c.typed), c.accepted);
        EXPECT_EQ(dates.dueDaysText(), c.shown);
        EXPECT_EQ(dates.dueDate(), c.due);
        EXPECT_EQ(rows("SELECT NrZileScadenta FROM tblSetari"),
                  (std::vector<Rows::Row>{{c.shown}}));
    }
    // Rejected entries are refused without any message.
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(DocumentDatesTest, ADueDateBeforeTheDocumentDateSnapsBackWithAMessage) {
    keepDueDays(30);
    FixedClock clock(2024, 12, 10, 9, 0, 0);
    DocumentDates dates(*db_, clock, prompter_);
    dates.open();

    // 30 days to January 9 plus 23 more gives 53, and the new count is accepted without a message.
    dates.setDueDate(date(2025, 2, 1));
    EXPECT_EQ(dates.dueDaysText(), "53");
    EXPECT_TRUE(prompter_.shown().empty());

    // A day before the document date is pulled back to it, giving 0 days and one information
    // message.
    dates.setDueDate(date(2024, 12, 9));
    EXPECT_EQ(dates.dueDate(), date(2024, 12, 10));
    EXPECT_EQ(dates.dueDaysText(), "0");
    ASSERT_EQ(prompter_.shown().size(), 1U);
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompter_.shown()[0].text,
              "Atentie data scadenta nu poate fi mai mica decat data documentului !");
    EXPECT_EQ(prompter_.shown()[0].title, "Data scadenta");
    // Only the due days box changes the kept default.
    EXPECT_EQ(rows("SELECT NrZileScadenta FROM tblSetari"), (std::vector<Rows::Row>{{"30"}}));
}

}  // namespace
}  // namespace quorint::test

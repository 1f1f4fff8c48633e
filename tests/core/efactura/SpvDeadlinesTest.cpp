/*
 * Checks two things in SpvDeadlines. lastDay counts five working days after an issue date,
 * skipping weekends and legal holidays. due lists a company's invoices that SPV has not accepted,
 * each with whether that day has passed, and warning turns that list into the text shown to the
 * user. The company fixture adds invoices through DocumentStore, and SpvInvoiceStore records the
 * upload and acceptance that take one invoice off the list.
 */
#include <gtest/gtest.h>

#include "CompanyDatabase.h"
#include "core/documents/DocumentStore.h"
#include "core/efactura/spv/SpvDeadlines.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

using namespace std::chrono;

TEST(SpvDeadlinesTest, FiveWorkingDaysSkipWeekendsAndLegalHolidays) {
    // Worked example: 9 December 2026 is a Wednesday, so counting 10, 11, 14, 15 and 16 (the 12–13
    // weekend skipped) gives 16 December.
    const std::pair<year_month_day, year_month_day> cases[] = {
        {2026y / December / 9, 2026y / December / 16},
        // Christmas Day and the weekend after it.
        {2026y / December / 18, 2026y / December / 28},
        // Saint Andrew and the National Day.
        {2026y / November / 27, 2026y / December / 8},
        // Orthodox Good Friday and Easter Monday of 2027 (30 April, 3 May), then 1 May.
        {2027y / April / 28, 2027y / May / 7},
    };
    for (const auto& [issued, last] : cases) {
        // The issue date is streamed as plain numbers so that a failure names the case that broke.
        EXPECT_EQ(SpvDeadlines::lastDay(issued), last)
            << static_cast<int>(issued.year()) << "-" << static_cast<unsigned>(issued.month())
            << "-" << static_cast<unsigned>(issued.day());
    }
}

class SpvDeadlinesCompanyTest : public CompanyDatabase {
  protected:
    // The schema is brought up to date before any test body uses the stores.
    SpvDeadlinesCompanyTest() { SchemaUpgrade::bringUpToDate(*db_); }

    // Adds a Factura of series A dated at midnight of date and returns the new document id, which
    // the SpvInvoiceStore calls take.
    std::int64_t invoice(const std::string& number, const std::string& date,
                         bool cancelled = false) {
        DocumentRow row;
        row.TipDocument = "Factura";
        row.SerieDocument = "A";
        row.NumarDocument = number;
        row.DataDocument = date + " 00:00:00";
        row.Anulat = cancelled;
        return DocumentStore(*db_).addDocument(row);
    }
};

// On 14 December, invoice 1 (Tuesday 1 December) ran out on 8 December, after the 2nd, 3rd, 4th,
// 7th and 8th. Invoice 2 runs out on 16 December. Invoice 3 is issued that day, invoice 4 is
// cancelled and invoice 5 is accepted, so only 1 and 2 are expected.
TEST_P(SpvDeadlinesCompanyTest, WarnsOfInvoicesNotAcceptedWhoseTimeRunsOut) {
    invoice("1", "2026-12-01");
    invoice("2", "2026-12-09");
    invoice("3", "2026-12-14");
    invoice("4", "2026-12-02", true);
    const std::int64_t accepted = invoice("5", "2026-12-02");
    SpvInvoiceStore(*db_).beginUpload(accepted, "2026-12-02 10:00:00");
    SpvInvoiceStore(*db_).decided(accepted, SpvInvoiceStore::kAccepted, "2026-12-03 10:00:00", "1",
                                  "");

    const auto due = SpvDeadlines::due(*db_, 2026y / December / 14);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].key.NumarDocument, "1");
    EXPECT_TRUE(due[0].passed);
    EXPECT_EQ(due[1].key.NumarDocument, "2");
    EXPECT_FALSE(due[1].passed);
    EXPECT_EQ(SpvDeadlines::warning(due),
              "Facturi de trimis in SPV (2):\nFactura A1: termenul a trecut la 08.12.2026\n"
              "Factura A2: termenul expira la 16.12.2026");
    // An empty list gives an empty warning, so a caller has nothing to show.
    EXPECT_EQ(SpvDeadlines::warning({}), "");
}

QUORINT_ON_BOTH_ENGINES(SpvDeadlinesCompanyTest);

}  // namespace
}  // namespace quorint::test

/*
 * Tests the sales journal screen model on a month of 90 invoices: opening it picks the clock's
 * month, and the test then checks the landscape PDF, the CSV export and the refusal of a reversed
 * period. The fixture builds a company database, a fixed clock and a scripted prompter. The PDF
 * writer and the CSV exporter both share that prompter and clock, and the model takes all of
 * these. Members are built in declaration order, so each one can use those above it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files.h"
#include "FixedClock.h"
#include "PdfText.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/output/files/ReportPdf.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/journal/SalesJournalModel.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// November 2026 with 90 invoices: invoice n is worth n lei plus 21 % VAT, so the month's base
// is 4095.00 and its VAT 859.95.
class SalesJournalModelTest : public ::testing::Test {
  protected:
    SalesJournalModelTest() {
        for (int n = 1; n <= 90; ++n) {
            DocumentRow row = PrintCompany::invoice();
            row.SerieDocument = "A";
            row.NumarDocument = std::to_string(n);
            // The day is n % 28 + 1, which keeps every date between the 1st and the 28th: n = 9
            // gives "2026-11-10", n = 28 wraps to "2026-11-01", and days below 10 get a leading
            // zero.
            row.DataDocument = "2026-11-" + std::string(n % 28 + 1 < 10 ? "0" : "") +
                               std::to_string(n % 28 + 1) + " 00:00:00";
            const Amount base(n);
            // 0.21 times a whole number of lei never needs more than two decimals, so nothing is
            // rounded: n = 90 gives 18.90, and the VAT values sum to 0.21 x 4095 = 859.95.
            const Amount vat = Amount::parse("0.21") * base;
            row.ProdusTotalValoare = AmountText::fmt2(base);
            row.ProdusTotalTVA = AmountText::fmt2(vat);
            row.ProdusTotalGENERAL = AmountText::fmt2(base + vat);
            // For a lei invoice the lei total equals the grand total, so 4095.00 + 859.95 =
            // 4954.95 is what the journal must add up to.
            row.TotalValoareValuta_Ron = row.ProdusTotalGENERAL;
            company.add(row, {PrintCompany::line("Marfa", "1", AmountText::fmt2(base),
                                                 AmountText::fmt2(vat), "21% - Normala")});
        }
    }

    PrintCompany company;
    // With the clock on 20 November, Form_Load must pick 2026-11-01 to 2026-11-30.
    FixedClock clock{2026, 11, 20, 9, 0, 0};
    ScriptedPrompter prompter;
    ReportPdf pdf{
        prompter, clock,
        DocumentPdf::Place{company.home(), "RO1", company.settingsFile(), "Quorint", true}};
    CsvExportFile exporter{company.home(), prompter, clock, ';'};
    SalesJournalModel model{company.db(), prompter, clock, pdf, exporter};
};

TEST_F(SalesJournalModelTest, OpensOnTheCurrentMonthAndPrintsItOnLandscapePagesWithTheirTotals) {
    model.Form_Load();
    EXPECT_EQ(model.from(), "2026-11-01");
    EXPECT_EQ(model.to(), "2026-11-30");
    // rows() holds only the invoice rows, so it counts 90 without the blank and totals rows.
    ASSERT_EQ(model.journal().rows().size(), 90u);
    EXPECT_EQ(model.journal().total(), Amount::parse("4954.95"));

    const fs::path file = company.home() / "jurnal.pdf";
    model.writePdf(file);
    const std::string text = PdfText::of(file);
    for (const char* shown :
         {"JURNAL DE VANZARI", "Firma: Firma Test SRL", "Perioada: 01.11.2026 - 30.11.2026",
          "Total de reportat:", "Report din pagina anterioara:", "Pagina 2 din"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    // The grand total row holds the journal's totals: total, base and VAT.
    const std::size_t grand = text.find("Total general:");
    ASSERT_NE(grand, std::string::npos);
    // Keeps only the grand total's own text line, so the three amounts cannot match text elsewhere
    // in the PDF.
    const std::string line = text.substr(grand, text.find('\n', grand) - grand);
    EXPECT_NE(line.find("4954.95"), std::string::npos) << line;
    EXPECT_NE(line.find("4095.00"), std::string::npos) << line;
    EXPECT_NE(line.find("859.95"), std::string::npos) << line;

    // The click writes into the company's temp folder under a name that begins with the period.
    // The prompter then records exactly that one path as opened.
    const auto shown = model.cmdPDF_Click();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->parent_path(), company.home() / "temp");
    EXPECT_TRUE(shown->filename().string().starts_with("Jurnal_vanzari_2026-11-01_2026-11-30_"));
    EXPECT_EQ(prompter.opened(), std::vector<std::string>{shown->string()});
}

TEST_F(SalesJournalModelTest, TheExportWritesEveryColumnAndOpensTheFile) {
    model.Form_Load();
    const auto file = model.cmdExport_Click();
    ASSERT_TRUE(file.has_value());
    const std::string csv = Files::read(*file);
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBFNr.crt;Data;Document;Tip document;Client;Cod fiscal;"
                        "Moneda;Curs;Total valuta;Total (lei);Baza 21%;TVA 21%;"
                        "TVA la incasare;Stare\r\n"))
        << csv.substr(0, 200);
    // The totals row puts "Total:" in the fifth field, Client. It leaves the next four empty, then
    // holds the lei total, base and VAT.
    EXPECT_NE(csv.find(";;;;Total:;;;;;4954.95;4095.00;859.95;;\r\n"), std::string::npos);
}

TEST_F(SalesJournalModelTest, APeriodThatEndsBeforeItBeginsIsToldAndListsNothing) {
    model.Form_Load();
    // A "to" date earlier than the "from" date returns false and shows kWrongPeriod as the only
    // message.
    EXPECT_FALSE(model.setPeriod("2026-11-30", "2026-11-01"));
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{SalesJournalModel::kWrongPeriod});
    // The refused period also empties the journal, and rowCount then drops the blank and totals
    // rows as well.
    EXPECT_EQ(model.journal().rowCount(), 0u);
}

}  // namespace
}  // namespace quorint::test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PdfText.h"
#include "Receivables.h"
#include "ScriptedPrompter.h"
#include "core/output/files/ReportPdf.h"
#include "core/reports/ageing/ClientStatementModel.h"
#include "core/reports/csv/CsvExportFile.h"

namespace quorint::test {
namespace {

class ClientStatementModelTest : public ::testing::Test {
  protected:
    Receivables fixture;
    ScriptedPrompter prompter;
    ReportPdf pdf{prompter, fixture.clock,
                  DocumentPdf::Place{fixture.company.home(), "RO1", fixture.company.settingsFile(),
                                     "Quorint", true}};
    CsvExportFile exporter{fixture.company.home(), prompter, fixture.clock, ';'};
    ClientStatementModel model{fixture.db(), prompter, fixture.clock, pdf, exporter};
};

// The window opens on the current year with the clients of the nomenclator and the documents;
// a client typed by its fiscal code is known by its name from then on.
TEST_F(ClientStatementModelTest, AClientTypedByItsCodeIsShownUnderItsName) {
    model.Form_Load();
    EXPECT_EQ(model.from(), "2026-01-01");
    EXPECT_EQ(model.to(), "2026-12-10");
    ASSERT_EQ(model.clients().size(), 3u);
    EXPECT_EQ(model.clients()[0], "Alfa SRL");

    ASSERT_TRUE(model.choose("ro 111", model.from(), model.to()));
    EXPECT_EQ(model.client(), "Alfa SRL");
    ASSERT_EQ(model.statement().parts().size(), 2u);
    EXPECT_EQ(model.statement().parts()[0].closing, Amount(370));

    const std::filesystem::path file = fixture.company.home() / "fisa.pdf";
    model.writePdf(file);
    const std::string text = PdfText::of(file);
    for (const char* shown : {"FISA CLIENT", "Furnizor: Firma Test SRL", "Client: Alfa SRL",
                              "CUI: RO111", "Adresa: Str. Lunga 3, Brasov, Brasov",
                              "Perioada: 01.01.2026 - 10.12.2026", "Sold final la 10.12.2026"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(ClientStatementModelTest, AWrongPeriodOrNoClientIsTold) {
    model.Form_Load();
    EXPECT_FALSE(model.choose("Alfa SRL", "2026-12-01", "2026-11-01"));
    EXPECT_EQ(model.statement().rowCount(), 0u);
    model.Form_Load();
    EXPECT_FALSE(model.cmdPDF_Click().has_value());
    EXPECT_FALSE(model.cmdExport_Click().has_value());
    EXPECT_EQ(prompter.messages(), (std::vector<std::string>{ClientStatementModel::kWrongPeriod,
                                                             ClientStatementModel::kNoClient,
                                                             ClientStatementModel::kNoClient}));
}

}  // namespace
}  // namespace quorint::test

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Files.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/output/files/DocumentPdf.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Tab = RapoarteModel::Tab;

class RapoarteModelTest : public ::testing::Test {
  protected:
    RapoarteModelTest() {
        add("Factura", "12", "Alfa Beta SRL", "RON", "119.00", false);
        add("Factura storno", "13", "Alfa Beta SRL", "RON", "-119.00", false);
        add("Factura avans", "14", "Gama SRL", "EUR", "100.00", true);
        add("Proforma", "15", "Delta SRL", "RON", "50.00", false);
        add("Aviz", "16", "Delta SRL", "RON", "60.00", false);
        model_.Form_Load();
    }

    void add(const char* type, const char* number, const char* client, const char* currency,
             const char* total, bool cancelled) {
        DocumentRow row = PrintCompany::invoice();
        row.TipDocument = type;
        row.NumarDocument = number;
        row.ClientNume = client;
        row.Moneda = currency;
        row.TotalValoareValuta_Ron = total;
        row.ProdusTotalGENERAL = total;
        row.RestDePlata = total;
        row.CursValutar = currency == std::string("EUR") ? "4.9500" : "1";
        row.Anulat = cancelled;
        company_.add(row, {PrintCompany::line("Surub", "1", total)});
    }

    // The "Serie document" cells of the documents list, top to bottom.
    std::vector<std::string> series() {
        std::vector<std::string> shown;
        for (const auto& row : model_.documents().rows(0, 100)) {
            if (row.kind == ListModel::Row::Kind::Data) {
                shown.push_back(model_.cell(model_.documents(), row, "Serie document"));
            }
        }
        return shown;
    }

    PrintCompany company_;
    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 2, 10, 9, 0, 0};
    DocumentPdf pdf_{company_.db(), prompter_, clock_,
                     DocumentPdf::Place{company_.home(), "RO1", company_.settingsFile(), "", true}};
    ReportRowActions actions_{company_.db(), prompter_, pdf_};
    CancelRestoreModel cancelRestore_{company_.db(), prompter_};
    CsvExportFile exporter_{company_.home(), prompter_, clock_, ';'};
    RapoarteModel model_{company_.db(), clock_, actions_, cancelRestore_, exporter_};
};

TEST_F(RapoarteModelTest, OpensOnEveryInvoiceNewestFirst) {
    EXPECT_EQ(model_.tab(), Tab::Facturi);
    EXPECT_STREQ(model_.caption(), "Raport Facturi");
    EXPECT_EQ(model_.strTipDocument(), "Factura");
    EXPECT_EQ(series(), (std::vector<std::string>{"AB14", "AB13", "AB12"}));
    EXPECT_EQ(model_.currentMonth(),
              (std::pair<std::string, std::string>{"2026-02-01", "2026-02-28"}));
}

TEST_F(RapoarteModelTest, EachTabListsItsTypeUnderItsCaption) {
    struct Case {
        Tab tab;
        const char* caption;
        const char* type;
        std::vector<std::string> series;
    };
    for (const Case& c :
         {Case{Tab::Proforme, "Raport Proforme", "Proforma", {"AB15"}},
          Case{Tab::Avize, "Raport Avize", "Aviz", {"AB16"}},
          Case{Tab::Incasari, "Raport Incasari", "", {"AB14", "AB13", "AB12"}},
          Case{Tab::Facturi, "Raport Facturi", "Factura", {"AB14", "AB13", "AB12"}}}) {
        model_.SSTab1_Click(c.tab);
        EXPECT_STREQ(model_.caption(), c.caption);
        EXPECT_EQ(model_.strTipDocument(), c.type);
        EXPECT_EQ(series(), c.series) << c.caption;
    }
}

TEST_F(RapoarteModelTest, ATabChangeResetsTheFiltersButKeepsTheCurrency) {
    model_.setCurrency(1);
    model_.setCancelled(ListFilter::Cancelled::Anulate);
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Storno);
    model_.setPeriod(ListFilter::Period::Issued, "2020-01-01", "2020-01-31");
    model_.setCollectionKind(1);
    EXPECT_TRUE(series().empty());
    model_.SSTab1_Click(Tab::Incasari);
    model_.SSTab1_Click(Tab::Facturi);
    EXPECT_EQ(model_.invoiceKind(), RapoarteModel::InvoiceKind::Toate);
    EXPECT_EQ(model_.documents().filter().cancelled, ListFilter::Cancelled::Toate);
    EXPECT_EQ(model_.documents().filter().period, ListFilter::Period::None);
    EXPECT_EQ(model_.collections().filter().collectionKind, "");
    EXPECT_EQ(model_.documents().filter().currency, "RON");
    EXPECT_EQ(series(), (std::vector<std::string>{"AB13", "AB12"}));
}

TEST_F(RapoarteModelTest, ReversalKindListsOnlyReversalsWithEveryPaidState) {
    model_.setPaid(ListFilter::Paid::CuRestDePlata);
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Storno);
    EXPECT_FALSE(model_.paidChoicesEnabled());
    EXPECT_EQ(model_.documents().filter().paid, ListFilter::Paid::Toate);
    EXPECT_EQ(model_.strTipDocument(), "Factura storno");
    EXPECT_EQ(series(), (std::vector<std::string>{"AB13"}));
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Normale);
    EXPECT_EQ(series(), (std::vector<std::string>{"AB12"}));
}

TEST_F(RapoarteModelTest, MailOfAReversalRowNamesItsKindInTheSubject) {
    const auto row = model_.rowOf({"Factura storno", "AB", "13"});
    ASSERT_TRUE(row);
    const auto mail = model_.cmdEmail_Click(*row);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "Factura storno AB13");
    EXPECT_EQ(mail->recipient, "client@alfa.ro");
    EXPECT_TRUE(fs::exists(mail->pdf));
}

TEST_F(RapoarteModelTest, ExportWritesTheListAsShownAndOpensIt) {
    model_.setSearch("ab1");
    // "Serie document" descending, then ascending.
    model_.documents().Sorteaza_Coloana(5);
    model_.documents().Sorteaza_Coloana(5);
    const auto file = model_.cmdExport_Listview1();
    ASSERT_TRUE(file);
    EXPECT_EQ(prompter_.opened(), (std::vector<std::string>{*file}));
    const std::string text = Files::read(*file);
    // Header, three invoices in the sorted order, the empty and the totals row.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
    const auto at12 = text.find("AB12");
    const auto at14 = text.find("AB14");
    ASSERT_NE(at12, std::string::npos);
    EXPECT_NE(text.find(";495;"), std::string::npos) << text;
    EXPECT_NE(text.find("Total:"), std::string::npos);
    EXPECT_LT(at12, at14) << text;
}

}  // namespace
}  // namespace quorint::test

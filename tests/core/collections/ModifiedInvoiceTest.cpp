/*
 * Runs the collection and invoice editor models end to end on a company database, then checks how
 * modifying an invoice resets its RestDePlata. The fixture sets up one 19 % VAT rate, active
 * series FCT for invoices and CH for receipts, and a prompter that answers yes. collect goes
 * through the invoice selection model and then the collection model. modify reopens an invoice in
 * the document editor and replaces its lines. invoices reads the number, total and rest of every
 * document. Each test runs through QUORINT_ON_BOTH_ENGINES.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "Invoices.h"
#include "ScriptedPrompter.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"

namespace quorint::test {
namespace {

// An invoice modified after collections paid it keeps what they paid: its new rest to pay is
// its new total less the shares of the collections that stand, whether a collection pays it
// alone or together with other invoices.
class ModifiedInvoiceTest : public CompanyDatabase {
  protected:
    ModifiedInvoiceTest() {
        VatRateStore(*db_).replaceAll({VatRateRow{
            .DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
        DocumentSeriesStore series(*db_);
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "FCT",
                    .FurnizorNrCurentDocument = 10,
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Chitanta",
                    .FurnizorSerieDocument = "CH",
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
        // Gives the prompter a hundred yes answers for the confirmations that collect and modify
        // may meet.
        prompter_.answerYes(100);
    }

    // One collection of client "Alfa SRL" paying each listed invoice ("FCT1") its amount.
    std::int64_t collect(const std::vector<std::pair<std::string, std::string>>& amounts) {
        // cboClientNume_Click(1) picks the client by its position in the list. Every row whose
        // serieFactura matches a requested invoice is ticked and given its amount.
        SelIncasareModel invoices(*db_, prompter_, clock_, dir_.path() / "RO1.ini", {});
        invoices.Form_Load();
        invoices.cboClientNume_Click(1);
        for (const auto& [invoice, amount] : amounts) {
            for (std::size_t row = 0; row < invoices.rowCount(); ++row) {
                if (invoices.row(row).serieFactura != invoice) continue;
                invoices.tick(row, true);
                invoices.txtValDeIncasat_Change(amount);
            }
        }
        // IncasareModel is built on the selection model, so the selection must be confirmed with
        // cmdIncasare_Click before the collection is saved as a receipt.
        EXPECT_TRUE(invoices.cmdIncasare_Click());
        IncasareModel collection(*db_, prompter_, clock_, invoices);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        EXPECT_TRUE(collection.cmdIncaseaza_Click());
        // The new collection's ID, which a test can pass on to cancel it.
        return collection.collectionId();
    }

    // The invoice's lines replaced by `quantity` x 100.00 at 19 %.
    void modify(std::int64_t invoice, const std::string& quantity) {
        // The supplier is filled in before Modifica loads the invoice into the editor. Then one
        // new line is added and the document registered, with each step asserted as done.
        DocumentEditor editor(*db_, clock_, prompter_);
        editor.Populeaza_Furnizor();
        ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).Modifica(invoice));
        editor.setProdus("Servicii");
        editor.lines().setCantitate(quantity);
        editor.lines().setPretUM("100");
        editor.lines().selectCotaTVA(std::size_t{0});
        ASSERT_TRUE(editor.lines().Adauga().done);
        ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    }

    std::vector<Rows::Row> invoices() {
        return rows(
            "SELECT NumarDocument, TotalValoareValuta_Ron, RestDePlata FROM tblDocumente "
            "ORDER BY ID");
    }

    // A fixed clock keeps the dates of the saved collections the same on every run.
    FixedClock clock_{2015, 3, 20, 10, 0, 0};
    ScriptedPrompter prompter_;
};

TEST_P(ModifiedInvoiceTest, KeepsTheSharesOfACollectionOfSeveralInvoices) {
    const std::int64_t first = Invoices::add(*db_, {.number = "1", .total = "238.00"});
    Invoices::add(*db_, {.number = "2", .total = "119.00"});
    collect({{"FCT1", "100"}, {"FCT2", "50"}});
    const std::int64_t cancelled = collect({{"FCT1", "38"}});
    ASSERT_TRUE(CancelRestoreModel(*db_, prompter_).cmdAnulare_2_Click(cancelled));
    // The cancelled 38 is already out of the rest before the change: 238 - 100 = 138 and 119 - 50
    // = 69.
    ASSERT_EQ(invoices(), (std::vector<Rows::Row>{{"1", "238.00", "138"}, {"2", "119.00", "69"}}));

    // Three units of 100.00 plus 19 % VAT: 300 + 57 = 357.00.
    modify(first, "3");

    // 357.00 less the 100 that stands; the cancelled 38 is not counted.
    EXPECT_EQ(invoices(), (std::vector<Rows::Row>{{"1", "357.00", "257"}, {"2", "119.00", "69"}}));
}

TEST_P(ModifiedInvoiceTest, AnInvoiceNothingPaysRestartsFromItsTotal) {
    const std::int64_t only = Invoices::add(*db_, {.number = "1", .total = "238.00"});

    // Two units give 238.00 again. With no collection, the rest becomes the total as written, two
    // decimals included, unlike the rests that are reduced by payments.
    modify(only, "2");

    EXPECT_EQ(invoices(), (std::vector<Rows::Row>{{"1", "238.00", "238.00"}}));
}

TEST_P(ModifiedInvoiceTest, ATotalLoweredBelowWhatWasPaidLeavesANegativeRest) {
    const std::int64_t only = Invoices::add(*db_, {.number = "1", .total = "357.00"});
    collect({{"FCT1", "300"}});

    // One unit gives 119.00 against 300 paid: 119 - 300 = -181, kept negative rather than raised
    // to zero.
    modify(only, "1");

    EXPECT_EQ(invoices(), (std::vector<Rows::Row>{{"1", "119.00", "-181"}}));
}

QUORINT_ON_BOTH_ENGINES(ModifiedInvoiceTest);

}  // namespace
}  // namespace quorint::test

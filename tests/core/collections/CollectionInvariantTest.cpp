/*
 * Runs 500 random steps through the real windows and models while keeping its own record beside
 * them. The record holds each invoice's total and each collection's shares and whether it stands.
 * After every step each invoice's stored rest is compared with that record. Operations are chosen
 * by weight, and a failed assertion inside a helper ends the run. The counters at the end confirm
 * that collections, modifications, renumberings and restarts all actually took place. With the
 * seed and clock fixed, every run replays the same sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "Invoices.h"
#include "ScriptedPrompter.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/IncasareFaraFacturaModel.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/RestDePlata.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

// Random sequences of invoices, collections, cancellations, restorations, modifications,
// renumberings and restarts, driven through the window models as a user would. The oracle is
// the rule itself, kept apart from the program: an invoice's rest to pay is its total minus the
// shares of the collections that stand; cancelling an invoice changes nothing of it, cancelling
// a collection takes its shares back, modifying an invoice changes only its total, giving it
// another number changes nothing of what it owes, and neither does a restart. A number given
// up by a renumbered invoice is taken by the next new one, which owes its whole total.
class CollectionInvariantTest : public CompanyDatabase {
  protected:
    // The record of one registered collection. standing flips with every cancel or restore, and
    // shares holds what it took from each invoice, left empty for a receipt without invoice.
    struct Collection {
        std::int64_t id = 0;
        bool standing = true;
        std::vector<std::pair<std::int64_t, Amount>> shares;
    };

    // Adds one active series for receipts and one for invoices, so registrations and new invoices
    // find a series to number from.
    CollectionInvariantTest() {
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Chitanta",
                                       .FurnizorSerieDocument = "CH",
                                       .FurnizorNrCurentDocument = 1,
                                       .FurnizorSerieActiva = "activ"});
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "FCT",
                                       .FurnizorNrCurentDocument = 1000,
                                       .FurnizorSerieActiva = "activ"});
        // A large stock of Yes answers, so the questions the steps raise are accepted.
        prompter_.answerYes(100000);
    }

    // Draws a whole number of cents in [low, high] and writes it with two decimals. For example,
    // 12345 gives "123" "." "4" "5", that is 123.45, and 7 gives 0.07, the tenths digit keeping
    // the leading zero.
    Amount cents(std::uint32_t low, std::uint32_t high) {
        const auto value = std::uniform_int_distribution<std::uint32_t>(low, high)(random_);
        return AmountText::read(std::to_string(value / 100) + "." +
                                std::to_string(value % 100 / 10) + std::to_string(value % 10));
    }

    // Returns a uniform index from 0 to count - 1, drawn from the one seeded generator.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    // Reuses numbers given up by renumbering, last in first out, before counting on. number_ is
    // shared with modifyInvoice, so a fresh number is never one already handed out.
    std::string newNumber() {
        if (freedNumbers_.empty()) return std::to_string(++number_);
        std::string number = freedNumbers_.back();
        freedNumbers_.pop_back();
        return number;
    }

    void addInvoice() {
        const std::string client = kClients[pick(kClients.size())];
        // Draws a total from 1.00 to 5000.00 and keys it by the new invoice id; this entry is the
        // invoice's starting point in the record.
        const Amount total = cents(100, 500000);
        const std::int64_t id = Invoices::add(
            *db_, {.number = newNumber(), .total = AmountText::plain(total), .client = client});
        totals_[id] = total;
    }

    void collect() {
        SelIncasareModel invoices(*db_, prompter_, clock_, dir_.path() / "RO1.ini", {});
        invoices.Form_Load();
        // Picks a client in the selection window; if nothing is listed for it, the step does
        // nothing.
        invoices.cboClientNume_Click(static_cast<int>(pick(invoices.clients().size())));
        const std::size_t listed = invoices.rowCount();
        if (listed == 0) return;
        // Index 0 ticks a single row and any other client one to three. A row already ticked is
        // skipped, so fewer rows may end up ticked.
        const std::size_t wanted = invoices.clientIndex() == 0 ? 1 : 1 + pick(3);
        for (std::size_t n = 0; n < wanted; ++n) {
            const std::size_t row = pick(listed);
            if (invoices.row(row).ticked) continue;
            invoices.tick(row, true);
            const Amount rest = AmountText::read(invoices.row(row).restDePlata);
            // One time in three this is the whole rest; otherwise it is a random amount up to
            // 10000.00, cut down to the rest so no share exceeds what the row owes.
            const Amount amount = pick(3) == 0 ? rest : cents(0, 1000000);
            invoices.txtValDeIncasat_Change(AmountText::plain(amount <= rest ? amount : rest));
        }
        // If the window refuses, no collection is recorded and the record stays as it was.
        if (!invoices.cmdIncasare_Click()) return;
        Collection collection;
        // Reads the shares back from the ticked rows, so the record holds the amounts the window
        // kept, not the ones typed.
        for (std::size_t position = 0; position < listed; ++position) {
            if (const InvoiceListRow row = invoices.row(position); row.ticked) {
                collection.shares.emplace_back(row.IDFactura,
                                               AmountText::read(row.valoareDeIncasat));
            }
        }
        IncasareModel document(*db_, prompter_, clock_, invoices);
        document.Form_Load();
        document.cboTipDocumentIncasare_Click(pick(2) == 0 ? "Chitanta" : "CEC");
        document.setTxtNrDocument("CEC " + std::to_string(collections_.size()));
        // The collection enters collections_ only once registration has given it an id.
        ASSERT_TRUE(document.cmdIncaseaza_Click());
        collection.id = document.collectionId();
        collections_.push_back(std::move(collection));
    }

    void receiptWithoutInvoice() {
        IncasareFaraFacturaModel receipt(*db_, prompter_, clock_, dir_.path() / "RO1.ini", {});
        receipt.Form_Load();
        receipt.Form_Activate();
        receipt.cboClientNume_Change("Omega SRL");
        receipt.client().ClientSediu = "Iasi";
        receipt.client().ClientJudet = "Iasi";
        receipt.client().ClientCodFiscal = "RO5";
        receipt.setAmount(AmountText::plain(cents(1, 100000)));
        receipt.setReprezentand("Avans");
        ASSERT_TRUE(receipt.cmdIncaseaza_Click());
        // Recorded with no shares, so it never changes the expected rests, even when toggled.
        collections_.push_back({receipt.collectionId(), true, {}});
    }

    void toggleCollection() {
        if (collections_.empty()) return;
        Collection& collection = collections_[pick(collections_.size())];
        // The same call cancels a standing collection and restores a cancelled one, so the record
        // only flips standing.
        ASSERT_TRUE(CancelRestoreModel(*db_, prompter_).cmdAnulare_2_Click(collection.id));
        collection.standing = !collection.standing;
    }

    void toggleInvoice() {
        if (totals_.empty()) return;
        auto it = totals_.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(totals_.size())));
        // Cancelling or restoring an invoice changes nothing of its rest, so the record is left
        // untouched.
        ASSERT_TRUE(CancelRestoreModel(*db_, prompter_).cmdAnulare_Click(it->first));
    }

    // The invoice loaded into the editor for modification and given one more line, so that
    // its total changes while the collections that paid it stand; now and then it also takes a
    // number no invoice has, and its old number goes to the next new invoice.
    void modifyInvoice() {
        if (totals_.empty()) return;
        auto it = totals_.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(totals_.size())));
        DocumentEditor editor(*db_, clock_, prompter_);
        editor.Populeaza_Furnizor();
        ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).Modifica(it->first));
        if (pick(2) == 0) {
            const std::string old = editor.series().number();
            editor.series().txtNrDocument_DblClick();
            ASSERT_TRUE(editor.series().txtNrDocument_LostFocus(std::to_string(++number_)));
            freedNumbers_.push_back(old);
            ++renumberings_;
        }
        editor.setProdus("Servicii");
        editor.lines().setCantitate("1");
        editor.lines().setPretUM(AmountText::plain(cents(100, 300000)));
        editor.lines().selectCotaTVA(std::size_t{0});
        ASSERT_TRUE(editor.lines().Adauga().done);
        ASSERT_TRUE(editor.cmdInregistrare_Click().done);
        // Reads the new total from the stored row, so the record follows whatever the program
        // computed for the added line and its tax rate.
        it->second =
            AmountText::read(*rows("SELECT TotalValoareValuta_Ron FROM tblDocumente WHERE ID = " +
                                   std::to_string(it->first))
                                  .at(0)
                                  .at(0));
        ++modifications_;
    }

    // The program closed and started again: the company opened anew and the rests recomputed
    // as every start does.
    void restart() {
        // Closes the old connection before the company is opened again.
        db_.reset();
        db_.emplace(connectAgain());
        // Recomputes the rests from the stored data, so a wrong recomputation shows up at the next
        // check.
        RestDePlata::Recalculeaza_RestDePlata(*db_);
        ++restarts_;
    }

    void expectInvariant(int step) {
        // Expected rest is the total minus every standing share. For example, a total of 100.00
        // with standing shares of 30.00 and 20.00 expects 50.00; cancelled invoices are checked
        // the same way.
        std::map<std::int64_t, Amount> expected = totals_;
        for (const Collection& collection : collections_) {
            if (!collection.standing) continue;
            for (const auto& [invoice, amount] : collection.shares) expected[invoice] -= amount;
        }
        for (const auto& [id, rest] : expected) {
            // Stops at the first wrong invoice, with a message naming the invoice and the step.
            ASSERT_EQ(AmountText::read(Invoices::rest(*db_, id)), rest)
                << "invoice " << id << " after step " << step;
        }
    }

    const std::vector<std::string> kClients{"Alfa SRL", "Beta SRL", "Gama SRL"};
    FixedClock clock_{2015, 3, 20, 10, 0, 0};
    ScriptedPrompter prompter_;
    // A fixed seed, so every run draws the same sequence.
    std::mt19937 random_{20151};
    std::map<std::int64_t, Amount> totals_;
    std::vector<Collection> collections_;
    // The last number handed out, shared by new invoices and renumberings.
    int number_ = 0;
    std::vector<std::string> freedNumbers_;
    int modifications_ = 0;
    int renumberings_ = 0;
    int restarts_ = 0;
};

TEST_P(CollectionInvariantTest, RestIsTotalMinusStandingSharesAfterEveryOperation) {
    for (int step = 0; step < 500; ++step) {
        // Of twelve draws, two add an invoice, three collect, one writes a receipt without
        // invoice, two toggle a collection, one modifies, one restarts and the last two toggle an
        // invoice.
        switch (pick(12)) {
            case 0:
            case 1:
                addInvoice();
                break;
            case 2:
            case 3:
            case 4:
                collect();
                break;
            case 5:
                receiptWithoutInvoice();
                break;
            case 6:
            case 7:
                toggleCollection();
                break;
            case 8:
                modifyInvoice();
                break;
            case 9:
                restart();
                break;
            default:
                toggleInvoice();
                break;
        }
        // A failed ASSERT inside a helper only returns from that helper, so the test checks here
        // and ends the run.
        if (HasFatalFailure()) return;
        expectInvariant(step);
        if (HasFatalFailure()) return;
    }
    // These floors make sure the run exercised each kind of change often enough for the invariant
    // checks to mean something.
    EXPECT_GT(collections_.size(), 50u);
    EXPECT_GT(modifications_, 20);
    EXPECT_GT(renumberings_, 10);
    EXPECT_GT(restarts_, 20);
}

QUORINT_ON_BOTH_ENGINES(CollectionInvariantTest);

}  // namespace
}  // namespace quorint::test

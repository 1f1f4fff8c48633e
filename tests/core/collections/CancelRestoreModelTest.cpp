/*
 * Drives the cancel/restore model over invoices and collections with a scripted prompter. Each
 * test checks the question text and title shown, the cancel flags written and each invoice's rest
 * to pay afterwards. Collections are built directly in the store rather than through the
 * registration windows, with each invoice's rest lowered by its share. Cancelling an invoice
 * leaves rests alone. Cancelling a collection gives its shares back, and restoring takes them
 * again, warning first when that would collect more than an invoice's total. A No answer, or an id
 * with no row, must change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompanyFile.h"
#include "Invoices.h"
#include "ScriptedPrompter.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

class CancelRestoreModelTest : public CompanyFile {
  protected:
    // One invoice's part of a collection, with the amount as text.
    struct Share {
        std::int64_t invoice;
        std::string amount;
    };

    // A collection as registration leaves it: the invoices' rests lowered by their shares.
    std::int64_t collect(const std::string& number, const std::string& entries,
                         const std::vector<Share>& shares) {
        // Sums the shares into the collection's value, writes the collection and one allocation
        // per share, then lowers each invoice's rest in SQL. For example, an invoice of 150 with a
        // share of 50 is left owing 100. The entries text is stored as given and is not checked
        // against the shares.
        CollectionStore store(*db_);
        Amount total;
        for (const Share& share : shares) total += AmountText::read(share.amount);
        const std::int64_t id = store.addCollection({.TipIncasare = "Chitanta",
                                                     .SerieChitanta = "CH",
                                                     .NumarDocument = number,
                                                     .Date_Factura = entries,
                                                     .ClientNume = "Alfa SRL",
                                                     .ValoareIncasare = AmountText::fmt2(total),
                                                     .Anulat = false,
                                                     .Moneda = "RON"});
        for (const Share& share : shares) {
            store.addAllocation({share.invoice, id, share.amount, false});
            const Amount rest = AmountText::read(Invoices::rest(*db_, share.invoice));
            db_->execute("UPDATE tblDocumente SET RestDePlata = ? WHERE ID = ?",
                         AmountText::plain(rest - AmountText::read(share.amount)), share.invoice);
        }
        return id;
    }

    std::string rest(std::int64_t id) { return Invoices::rest(*db_, id); }

    ScriptedPrompter prompter_;
    // Declared after prompter_ so that the prompter already exists when the model is built from
    // it.
    CancelRestoreModel model_{*db_, prompter_};
};

TEST_F(CancelRestoreModelTest, DocumentQuestionTellsWhetherSomethingWasCollected) {
    const auto untouched = Invoices::add(*db_, {.number = "1", .total = "100"});
    const auto paid = Invoices::add(*db_, {.number = "2", .total = "150"});
    // Only the second invoice gets a share, so the two questions differ by the collections
    // warning.
    collect("1", "FCT2 / 05.03.2015(partial), ", {{paid, "50"}});

    // Scripts two Yes answers, one for each cancellation below.
    prompter_.answerYes(2);
    EXPECT_TRUE(model_.cmdAnulare_Click(untouched));
    EXPECT_TRUE(model_.cmdAnulare_Click(paid));

    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(prompter_.shown()[0].text,
              "Doriti sa anulati Factura , seria: FCT1 (client: Alfa SRL) ?");
    EXPECT_EQ(prompter_.shown()[0].title, "Anulare document");
    EXPECT_EQ(prompter_.shown()[1].text,
              "Ati selectat Factura , seria: FCT2 (client: Alfa SRL) ?, in vederea anularii\n\n"
              "Exista incasari inregistrate pentru aceasta factura !\n"
              "Sigur doriti sa o anulati ?");
    EXPECT_EQ(Invoices::cancelled(*db_, "tblDocumente", untouched), "-1");
    EXPECT_EQ(Invoices::cancelled(*db_, "tblDocumente", paid), "-1");
    // Cancelling leaves the rest and the collection alone.
    EXPECT_EQ(rest(paid), "100");
    EXPECT_EQ(rows("SELECT Anulat FROM tblIncasari")[0][0], "0");
}

TEST_F(CancelRestoreModelTest, DocumentRestoreAsksItsOwnQuestionAndNoChangesNothing) {
    const auto id = Invoices::add(*db_, {.number = "5", .total = "80"});
    prompter_.answerYes();
    // The same call cancels a live document and restores a cancelled one; this first run cancels.
    ASSERT_TRUE(model_.cmdAnulare_Click(id));

    prompter_.answerNo();
    // A No to the restore question returns false and leaves the flag at -1.
    EXPECT_FALSE(model_.cmdAnulare_Click(id));
    EXPECT_EQ(prompter_.shown().back().text,
              "Doriti sa restaurati Factura , seria: FCT5 (client: Alfa SRL) ?");
    EXPECT_EQ(prompter_.shown().back().title, "Restaurare document");
    EXPECT_EQ(Invoices::cancelled(*db_, "tblDocumente", id), "-1");

    prompter_.answerYes();
    EXPECT_TRUE(model_.cmdAnulare_Click(id));
    EXPECT_EQ(Invoices::cancelled(*db_, "tblDocumente", id), "0");
    // Nothing was ever collected on it, so after the restore it owes its whole total.
    EXPECT_EQ(rest(id), "80");
}

// A collection of 300 paying 200 of A (total 200) and 100 of B (total 150).
class CollectionOfTwoInvoices : public CancelRestoreModelTest {
  protected:
    // A gets 200 of its 200 and owes 0; B gets 100 of 150 and owes 50.
    CollectionOfTwoInvoices() {
        a_ = Invoices::add(*db_, {.number = "12", .total = "200"});
        b_ = Invoices::add(*db_, {.number = "13", .total = "150"});
        collection_ = collect("7", "FCT12 / 05.03.2015, FCT13 / 05.03.2015(partial), ",
                              {{a_, "200"}, {b_, "100"}});
    }

    // Reads each allocation's cancel flag in insertion order. A null flag is written as the text
    // NULL so it cannot pass for 0.
    std::vector<std::string> allocationFlags() {
        std::vector<std::string> flags;
        for (const auto& row : rows("SELECT Anulat FROM tblIncasaridefalcate ORDER BY ID")) {
            flags.push_back(row[0].value_or("NULL"));
        }
        return flags;
    }

    std::int64_t a_ = 0;
    std::int64_t b_ = 0;
    std::int64_t collection_ = 0;
};

TEST_F(CollectionOfTwoInvoices, CancelAndRestoreMoveTheRestsByTheAllottedAmounts) {
    prompter_.answerYes();
    ASSERT_TRUE(model_.cmdAnulare_2_Click(collection_));
    EXPECT_EQ(prompter_.shown().back().text,
              "Doriti sa anulati Chitanta , seria: CH7 (client: Alfa SRL) ?");
    EXPECT_EQ(prompter_.shown().back().title, "Anulare incasare");
    // Cancelling gives the shares back, so both rests return to their totals and both allocations
    // take the collection's flag.
    EXPECT_EQ(rest(a_), "200");
    EXPECT_EQ(rest(b_), "150");
    EXPECT_EQ(Invoices::cancelled(*db_, "tblIncasari", collection_), "-1");
    EXPECT_EQ(allocationFlags(), (std::vector<std::string>{"-1", "-1"}));

    prompter_.answerYes();
    ASSERT_TRUE(model_.cmdAnulare_2_Click(collection_));
    EXPECT_EQ(prompter_.shown().back().text,
              "Doriti sa restaurati Chitanta , seria: CH7 (client: Alfa SRL) ?");
    EXPECT_EQ(prompter_.shown().back().title, "Restaurare incasare");
    // Restoring takes the same shares again: 200 - 200 = 0 and 150 - 100 = 50.
    EXPECT_EQ(rest(a_), "0");
    EXPECT_EQ(rest(b_), "50");
    EXPECT_EQ(Invoices::cancelled(*db_, "tblIncasari", collection_), "0");
    EXPECT_EQ(allocationFlags(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CollectionOfTwoInvoices, NoLeavesEverythingAsItWas) {
    prompter_.answerNo();
    EXPECT_FALSE(model_.cmdAnulare_2_Click(collection_));
    EXPECT_EQ(rest(a_), "0");
    EXPECT_EQ(rest(b_), "50");
    EXPECT_EQ(Invoices::cancelled(*db_, "tblIncasari", collection_), "0");
    EXPECT_EQ(allocationFlags(), (std::vector<std::string>{"0", "0"}));
}

// One over-collection case: what is collected again on each invoice while the collection is
// cancelled, the invoice lines the warning must list, and the rests expected after the restore.
struct OverCase {
    const char* name;
    // Collected again on A, on B, while the collection was cancelled.
    std::string againA;
    std::string againB;
    std::string listed;
    std::string restA;
    std::string restB;
};

class OverCollection : public CollectionOfTwoInvoices,
                       public ::testing::WithParamInterface<OverCase> {};

TEST_P(OverCollection, RestoreWarnsNamingTheInvoicesAndYesCarriesItOut) {
    const OverCase& c = GetParam();
    prompter_.answerYes();
    ASSERT_TRUE(model_.cmdAnulare_2_Click(collection_));
    // Only invoices with an amount to collect again get a share and an entry, so the second
    // collection covers one invoice or both.
    std::vector<Share> again;
    std::string entries;
    if (!c.againA.empty()) {
        again.push_back({a_, c.againA});
        entries += "FCT12 / 06.03.2015, ";
    }
    if (!c.againB.empty()) {
        again.push_back({b_, c.againB});
        entries += "FCT13 / 06.03.2015, ";
    }
    collect("8", entries, again);

    prompter_.answerYes();
    // The Yes scripted just above answers the over-collection warning, so the model carries on
    // with the restore.
    ASSERT_TRUE(model_.cmdAnulare_2_Click(collection_));
    EXPECT_EQ(prompter_.shown().back().text,
              "Daca restaurati aceasta incasare, se va depasi valoarea totala a incasarilor "
              "efectuate pentru urmatoarele facturi:\n\n" +
                  c.listed + "\n\nContinuati restaurarea ?");
    EXPECT_EQ(prompter_.shown().back().title, "Restaurare incasare");
    EXPECT_EQ(rest(a_), c.restA);
    EXPECT_EQ(rest(b_), c.restB);
}

// OnlyA: A owes 200 after the cancel, collection 8 takes it to 0, and the restore takes 200 more
// to -200, so A is listed. B owes 150 and the restore takes 100 to 50, which is not over, so B is
// not listed. Both: B also goes from 150 to 0 and then to -100, so it is listed too.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverCollection,
    ::testing::Values(OverCase{"OnlyA", "200", "", "   . Factura Seria: FCT12\n", "-200", "50"},
                      OverCase{"Both", "200", "150",
                               "   . Factura Seria: FCT12\n   . Factura Seria: FCT13\n", "-200",
                               "-100"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CancelRestoreModelTest, ReceiptWithoutInvoiceChangesOnlyItsFlag) {
    const auto invoice = Invoices::add(*db_, {.number = "3", .total = "70"});
    CollectionStore store(*db_);
    // Written through the store with no allocation, so nothing ties this receipt to the invoice.
    const auto receipt =
        store.addCollection({.TipIncasare = "Chitanta",
                             .SerieChitanta = "CH",
                             .NumarDocument = "9",
                             .Date_Factura = DateFactura::withoutInvoice("Avans lucrari"),
                             .ClientNume = "Beta",
                             .ValoareIncasare = "70",
                             .Anulat = false,
                             .Moneda = "RON"});
    prompter_.answerYes();
    ASSERT_TRUE(model_.cmdAnulare_2_Click(receipt));
    EXPECT_EQ(Invoices::cancelled(*db_, "tblIncasari", receipt), "-1");
    EXPECT_EQ(rest(invoice), "70");
    // The cancelled receipt is still found by its series and number.
    EXPECT_EQ(store.findId("CH", "9"), receipt);
}

TEST_F(CancelRestoreModelTest, MissingRowsAskNothing) {
    // No row has id 999, so both calls return false before any question is asked.
    EXPECT_FALSE(model_.cmdAnulare_Click(999));
    EXPECT_FALSE(model_.cmdAnulare_2_Click(999));
    EXPECT_TRUE(prompter_.shown().empty());
}

}  // namespace
}  // namespace quorint::test

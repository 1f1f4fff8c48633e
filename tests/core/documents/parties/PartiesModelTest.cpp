/*
 * Checks PartiesModel's three "kept" tick boxes and what open() resets. The fixture seeds one
 * client from Cluj, one product and one document whose observation is "Urgent". Each setXKept call
 * writes its flag to tblSetari at once, and a later model's open() reads the flags back, filling
 * each list only while its box is ticked.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

class PartiesModelTest : public CompanyFile {
  protected:
    PartiesModelTest() {
        ClientStore(*db_).add({.ClientNume = "Agro Nord SRL", .ClientJudet = "Cluj"});
        ProductStore(*db_).add({.DenumireProdus = "Ambalaj", .Moneda = "RON"});
        db_->executeScript(
            "INSERT INTO tblDocumente (TipDocument, Observatii) VALUES ('Factura', 'Urgent')");
    }

    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
};

// A company with no saved choice keeps clients and products but not observations. The observation
// list is therefore empty and shows the placeholder, and the document date is the fixed clock's
// day.
TEST_F(PartiesModelTest, ANewCompanyKeepsClientsAndProductsButNotObservations) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    EXPECT_TRUE(model.client().kept());
    EXPECT_TRUE(model.product().kept());
    EXPECT_FALSE(model.observations().kept());
    EXPECT_EQ(model.client().items().size(), 1U);
    EXPECT_EQ(model.product().items().size(), 1U);
    EXPECT_TRUE(model.observations().items().empty());
    EXPECT_EQ(model.observations().text(), "observatii:");
    EXPECT_EQ(model.dates().documentDate(),
              std::chrono::year_month_day(std::chrono::year{2024}, std::chrono::December,
                                          std::chrono::day{10}));
}

TEST_F(PartiesModelTest, EachTickBoxIsKeptForTheNextOpening) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.setProductsKept(false);
    model.setObservationsKept(true);
    // Flags are stored as -1 for ticked and 0 for unticked, in the single row of tblSetari. They
    // are written when the setter runs, with no save call.
    EXPECT_EQ(rows("SELECT AutoActualizareClienti, AutoActualizareProduse, "
                   "AutoActualizareObservatii FROM tblSetari"),
              (std::vector<Rows::Row>{{"-1", "0", "-1"}}));

    // A fresh model reads the stored flags. The product list stays empty, and observations are
    // proposed from the newest document.
    PartiesModel next(*db_, clock_, prompter_);
    next.open();
    EXPECT_FALSE(next.product().kept());
    EXPECT_TRUE(next.product().items().empty());
    EXPECT_EQ(next.observations().items(), std::vector<std::string>{"Urgent"});
    EXPECT_EQ(next.observations().text(), "Urgent");
}

TEST_F(PartiesModelTest, OpeningAgainClearsTheClientWhileTheNomenclatorIsKept) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("agro nord srl");
    EXPECT_EQ(model.client().fields().ClientJudet, "Cluj");
    // Reopening clears the chosen client's name, fields and id, while the client list itself stays
    // kept.
    model.open();
    EXPECT_EQ(model.client().name(), "");
    EXPECT_EQ(model.client().fields().ClientJudet, "");
    EXPECT_EQ(model.client().id(), 0);
}

TEST_F(PartiesModelTest, AKeyDropsAListDownOnlyWhileItsOwnBoxIsEmpty) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // Each section reports a drop-down only for its own empty box, so typing in the product box
    // leaves the client box dropping down.
    EXPECT_TRUE(model.client().dropsDownOnKey());
    EXPECT_TRUE(model.product().dropsDownOnKey());

    model.product().setName("Amb", "RON (Leu)", true);
    EXPECT_TRUE(model.client().dropsDownOnKey());
    EXPECT_FALSE(model.product().dropsDownOnKey());

    model.client().setName("A");
    EXPECT_FALSE(model.client().dropsDownOnKey());
    model.client().setName("");
    // Even with the client box empty again, unticking empties both lists, and then no key drops
    // either of them down.
    model.setClientsKept(false);
    model.setProductsKept(false);
    EXPECT_FALSE(model.client().dropsDownOnKey());
    EXPECT_FALSE(model.product().dropsDownOnKey());
}

}  // namespace
}  // namespace quorint::test

/*
 * Exercises the model behind the nomenclator window: the client and product lists, filtered by
 * search text and price bounds, sorted by column clicks and renumbered, the row buttons, deletion
 * after a prompt and the product column widths. The fixture builds on CompanyFile, which supplies
 * db_ and rows(), and seeds five clients and five products. Each test opens the model on a tab and
 * then drives it through its event methods. The ScriptedPrompter supplies the answers to
 * confirmation prompts and records what was shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompanyFile.h"
#include "ScriptedPrompter.h"
#include "core/configuration/SupplierStore.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/NomenclatorModel.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

class NomenclatorModelTest : public CompanyFile {
  protected:
    NomenclatorModelTest() {
        ClientStore clients(*db_);
        clients.add({.ClientNume = "Agro Nord SRL",
                     .ClientCodFiscal = "RO1234",
                     .ClientTelefon = "0722100200"});
        clients.add(
            {.ClientNume = "Beta Trans", .ClientCodFiscal = "RO5678", .ClientTelefon = "021"});
        // A client known only by a fiscal code is listed, while the next one, with neither a name
        // nor a code, never appears in any list.
        clients.add({.ClientNume = "", .ClientCodFiscal = "1800101123456"});
        clients.add({.ClientNume = "", .ClientCodFiscal = ""});
        // Its name starts with "ro12", so searching "ro12" matches it by name and Agro Nord by its
        // fiscal code RO1234.
        clients.add(
            {.ClientNume = "ro12 Consult", .ClientCodFiscal = "RO99", .ClientTelefon = "-"});

        ProductStore products(*db_);
        // "la cerere" and "10.01 lei" are not plain numbers. The price bounds read them as 0 and
        // 10.01, while sorting puts both before the numeric prices.
        for (const auto& [name, price] :
             std::vector<std::pair<std::string, std::string>>{{"Ambalaj", "9.99"},
                                                              {"Consultanta", "10"},
                                                              {"Transport", "150.5"},
                                                              {"Montaj", "la cerere"},
                                                              {"Folie ambalaj", "10.01 lei"}}) {
            products.add({.DenumireProdus = name,
                          .UM = "buc",
                          .PretUnitar = price,
                          .PretUnitarIncExcTVA = false,
                          .CotaTVA = "19% - Normala",
                          .Moneda = "RON"});
        }
    }

    static std::vector<std::string> clientNames(const NomenclatorModel& model) {
        std::vector<std::string> names;
        for (const auto& line : model.clients()) names.push_back(line.row.ClientNume);
        return names;
    }
    static std::vector<std::string> productNames(const NomenclatorModel& model) {
        std::vector<std::string> names;
        for (const auto& line : model.products()) names.push_back(line.row.DenumireProdus);
        return names;
    }
    // Reads the displayed order numbers, which the tests expect to run 1, 2, 3… after each
    // rebuild, sort or deletion.
    static std::vector<std::string> numbers(const NomenclatorModel& model) {
        std::vector<std::string> result;
        for (const auto& line : model.clients()) result.push_back(line.nrCrt);
        return result;
    }

    ScriptedPrompter prompter_;
};

TEST_F(NomenclatorModelTest, ClientSearchMatchesNameOrFiscalCodeIgnoringCase) {
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    // An empty search lists every client with a name or a fiscal code, in table order.
    EXPECT_EQ(clientNames(model),
              (std::vector<std::string>{"Agro Nord SRL", "Beta Trans", "", "ro12 Consult"}));
    EXPECT_EQ(numbers(model), (std::vector<std::string>{"1", "2", "3", "4"}));

    struct Case {
        const char* search;
        std::vector<std::string> names;
    };
    // "%" and "_" find nothing although every listed client has characters, so search text is
    // taken literally rather than as wildcards. "18001" finds the unnamed client by its fiscal
    // code.
    for (const Case& c :
         {Case{"ro12", {"Agro Nord SRL", "ro12 Consult"}}, Case{"BETA", {"Beta Trans"}},
          Case{"18001", {""}}, Case{"%", {}}, Case{"_", {}}, Case{"zzz", {}}}) {
        model.txtCautare_Change(c.search);
        EXPECT_EQ(clientNames(model), c.names) << c.search;
    }
}

TEST_F(NomenclatorModelTest, SearchesIgnoreTheMarksOfTheRomanianLetters) {
    ClientStore(*db_).add({.ClientNume = "Ștefănești Brașov SRL", .ClientCodFiscal = "RO77"});
    ProductStore(*db_).add({.DenumireProdus = "ŢESĂTURĂ în două fire",
                            .UM = "m",
                            .PretUnitar = "5",
                            .PretUnitarIncExcTVA = false,
                            .CotaTVA = "19% - Normala",
                            .Moneda = "RON"});
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    // Both comma-below and cedilla forms fold to the bare letters, so "ştefăneşti" with cedillas
    // still finds the name written with commas.
    for (const char* search : {"brasov", "STEFANESTI", "ștefănești", "ştefăneşti brașov"}) {
        model.txtCautare_Change(search);
        EXPECT_EQ(clientNames(model), std::vector<std::string>{"Ștefănești Brașov SRL"}) << search;
    }
    model.TabStrip_Click(NomenclatorModel::Tab::Produse);
    for (const char* search : {"tesatura", "Țesătură", "IN DOUA"}) {
        model.txtCautareProdus_Change(search);
        EXPECT_EQ(productNames(model), std::vector<std::string>{"ŢESĂTURĂ în două fire"}) << search;
    }
}

TEST_F(NomenclatorModelTest, PriceBoundsReadPricesByValueAndNonNumbersAsZero) {
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Produse);
    struct Case {
        const char* minimum;
        const char* maximum;
        std::vector<std::string> names;
    };
    // With both bounds empty, no product is filtered out. With minimum 10, Ambalaj at 9.99 drops
    // out, while "10.01 lei" counts as 10.01 and stays. "0" to "0" keeps only Montaj, whose price
    // reads as 0. A minimum above the maximum leaves the list empty.
    for (const Case& c : {
             Case{"", "", {"Ambalaj", "Consultanta", "Transport", "Montaj", "Folie ambalaj"}},
             Case{"10", "", {"Consultanta", "Transport", "Folie ambalaj"}},
             Case{"", "10", {"Ambalaj", "Consultanta", "Montaj"}},
             Case{"10", "10.01", {"Consultanta", "Folie ambalaj"}},
             Case{"0", "0", {"Montaj"}},
             Case{"200", "100", {}},
         }) {
        model.txtPretMin_Change(c.minimum);
        model.txtPretMax_Change(c.maximum);
        EXPECT_EQ(productNames(model), c.names) << c.minimum << " - " << c.maximum;
    }
    // Bounds and search combine: "AMBALAJ" matches both names without case, but Ambalaj fails the
    // minimum of 10.
    model.txtPretMin_Change("10");
    model.txtPretMax_Change("");
    model.txtCautareProdus_Change("AMBALAJ");
    EXPECT_EQ(productNames(model), (std::vector<std::string>{"Folie ambalaj"}));
}

TEST_F(NomenclatorModelTest, ColumnClickSortsTheListAndRenumbersIt) {
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    // Telephones compare as numbers: 0722100200, then 021. "" and "-" rank below every number and
    // keep their table order, so descending order equals table order here.
    model.ListView1_ColumnClick(9);  // "Telefon", descending first
    EXPECT_EQ(clientNames(model),
              (std::vector<std::string>{"Agro Nord SRL", "Beta Trans", "", "ro12 Consult"}));
    // The second click reverses to ascending: the non-numbers "" and "-" come first in table
    // order, then 021, then 0722100200.
    model.ListView1_ColumnClick(9);
    EXPECT_EQ(clientNames(model),
              (std::vector<std::string>{"", "ro12 Consult", "Beta Trans", "Agro Nord SRL"}));
    EXPECT_EQ(numbers(model), (std::vector<std::string>{"1", "2", "3", "4"}));
    // A new search rebuilds the list in table order.
    model.txtCautare_Change("");
    EXPECT_EQ(clientNames(model),
              (std::vector<std::string>{"Agro Nord SRL", "Beta Trans", "", "ro12 Consult"}));

    model.TabStrip_Click(NomenclatorModel::Tab::Produse);
    // Two clicks on the price column give ascending order, as with the telephone column above.
    model.ListView2_ColumnClick(5);  // "Pret unitar"
    model.ListView2_ColumnClick(5);
    // "la cerere" and "10.01 lei" are no numbers: they come first.
    EXPECT_EQ(productNames(model), (std::vector<std::string>{"Montaj", "Folie ambalaj", "Ambalaj",
                                                             "Consultanta", "Transport"}));
}

// Gama is added behind the model's back. Only the tab switch rebuilds the lists, and it clears all
// four texts, so five clients and all five products show.
TEST_F(NomenclatorModelTest, SwitchingTabsEmptiesSearchesAndBoundsAndRebuildsBoth) {
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    model.txtCautare_Change("beta");
    model.TabStrip_Click(NomenclatorModel::Tab::Produse);
    model.txtCautareProdus_Change("trans");
    model.txtPretMin_Change("1");
    model.txtPretMax_Change("2000");
    ClientStore(*db_).add({.ClientNume = "Gama"});
    model.TabStrip_Click(NomenclatorModel::Tab::Clienti);
    EXPECT_EQ(model.tab(), NomenclatorModel::Tab::Clienti);
    EXPECT_EQ(model.txtCautare(), "");
    EXPECT_EQ(model.txtCautareProdus(), "");
    EXPECT_EQ(model.txtPretMin(), "");
    EXPECT_EQ(model.txtPretMax(), "");
    EXPECT_EQ(model.clients().size(), 5u);
    EXPECT_EQ(model.products().size(), 5u);
}

// The buttons need one selected row with a name. The fiscal-code-only client at index 2 and any
// new search both clear them.
TEST_F(NomenclatorModelTest, RowButtonsStandBesideANamedRowThatIsSelectedAlone) {
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    model.ListView1_Click(1);
    EXPECT_EQ(model.buttonRow(), 1u);
    model.ListView1_Click(2);  // a client known by fiscal code only
    EXPECT_FALSE(model.buttonRow().has_value());
    model.ListView1_Click(0);
    model.txtCautare_Change("a");
    EXPECT_FALSE(model.buttonRow().has_value());

    model.TabStrip_Click(NomenclatorModel::Tab::Produse);
    model.ListView2_Click({2}, 2);
    EXPECT_EQ(model.buttonRow(), 2u);
    // Two selected products, or all of them after selectAllProducts, leave no button row.
    model.ListView2_Click({2, 3}, 3);
    EXPECT_FALSE(model.buttonRow().has_value());
    model.selectAllProducts();
    EXPECT_EQ(model.selectedProducts(), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(model.buttonRow().has_value());
}

TEST_F(NomenclatorModelTest, DeletingAsksThenRemovesTheRowAndLeavesDocumentsAlone) {
    db_->execute(
        "INSERT INTO tblDocumente (TipDocument, ClientNume, ClientCodFiscal) "
        "VALUES ('Factura', 'Beta Trans', 'RO5678')");
    const auto documents = rows("SELECT * FROM tblDocumente");
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    model.ListView1_Click(1);

    // The first answer, No, leaves the list unchanged. The deletion's prompt is then the second
    // one shown.
    prompter_.answerNo();
    EXPECT_FALSE(model.cmdStergeClient_Click());
    EXPECT_EQ(model.clients().size(), 4u);

    prompter_.answerYes();
    EXPECT_TRUE(model.cmdStergeClient_Click());
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(prompter_.shown()[1].text, "Stergeti clientul \"Beta Trans\" ?");
    EXPECT_EQ(prompter_.shown()[1].title, "Stergere client");
    EXPECT_EQ(prompter_.shown()[1].icon, MessageIcon::Information);
    // After the delete, the list is rebuilt and renumbered, and the button row cleared. The client
    // row is gone from tblDateClienti, while the document naming that client keeps all its
    // columns.
    EXPECT_EQ(clientNames(model), (std::vector<std::string>{"Agro Nord SRL", "", "ro12 Consult"}));
    EXPECT_EQ(numbers(model), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(model.buttonRow().has_value());
    EXPECT_EQ(rows("SELECT ClientNume FROM tblDateClienti WHERE ClientNume = 'Beta Trans'").size(),
              0u);
    EXPECT_EQ(rows("SELECT * FROM tblDocumente"), documents);

    model.TabStrip_Click(NomenclatorModel::Tab::Produse);
    model.ListView2_Click({0}, 0);
    prompter_.answerYes();
    EXPECT_TRUE(model.cmdStergeProdus_Click());
    EXPECT_EQ(prompter_.shown().back().text, "Stergeti produsul \"Ambalaj\" ?");
    EXPECT_EQ(prompter_.shown().back().title, "Stergere produs");
    EXPECT_EQ(rows("SELECT DenumireProdus FROM tblNomenclator").size(), 4u);
}

// With the supplier row as schema creation leaves it, platitorTVA() is true and column 6 keeps its
// width. The first two cells are the order number and the ID, and the false VAT flag shows as
// "nu".
TEST_F(NomenclatorModelTest, CellsFollowTheColumnsAndTheVatStatusSetsTheWidths) {
    NomenclatorModel model(*db_, prompter_);
    model.Deschide(NomenclatorModel::Tab::Produse);
    ASSERT_TRUE(model.platitorTVA());
    EXPECT_EQ(model.productCells(0), (std::vector<std::string>{"1", "1", "Ambalaj", "buc", "RON",
                                                               "9.99", "nu", "19% - Normala", ""}));
    EXPECT_EQ(model.productColumns()[6].width, 2150);
    // Opening on one tab rebuilds that tab's list only.
    EXPECT_TRUE(model.clients().empty());
    model.Populeaza_ListView1();
    EXPECT_EQ(model.clientCells(0).size(), NomenclatorModel::clientColumns().size());
    EXPECT_EQ(model.clientCells(0).back(), "false");

    SupplierStore suppliers(*db_);
    SupplierRow supplier = suppliers.load();
    supplier.FurnizorPlatitorTVA = true;
    suppliers.save(supplier);
    // The VAT status is reread on each Deschide. Once it turns false, the name column widens to
    // 7500 and columns 6 and 7 drop to width 0.
    model.Deschide(NomenclatorModel::Tab::Produse);
    EXPECT_FALSE(model.platitorTVA());
    EXPECT_EQ(model.productColumns()[2].width, 7500);
    EXPECT_EQ(model.productColumns()[6].width, 0);
    EXPECT_EQ(model.productColumns()[7].width, 0);
}

}  // namespace
}  // namespace quorint::test

/*
 * Tests the client and product edit models over a company file whose VAT rates are reset to 19%
 * Normala and 9% Redusa. Each cmdAdauga_Click checks the fields in a fixed order and stops at the
 * first fault. It then returns done false and the field to focus, and shows one information box
 * through the scripted prompter. In these tests only a form passing every check writes a row.
 * Modifica loads an existing row so the next click rewrites it, and the text setters shown return
 * true when they had to cut the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompanyFile.h"
#include "ScriptedPrompter.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/EditClientNomenclatorModel.h"
#include "core/nomenclators/EditProdusNomenclatorModel.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

class EditNomenclatorModelsTest : public CompanyFile {
  protected:
    EditNomenclatorModelsTest() {
        // Only these rates, in this order, whatever a new company starts with.
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
    }

    // Setting FurnizorPlatitorTVA to true is what makes the product model report platitorTVA()
    // false in the non-payer test below; the rest of the supplier row is saved back as loaded.
    void makeNonPayer() {
        SupplierStore suppliers(*db_);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = true;
        suppliers.save(supplier);
    }

    ScriptedPrompter prompter_;
};

TEST_F(EditNomenclatorModelsTest, ClientChecksTheRequiredFieldsInOrder) {
    EditClientNomenclatorModel model(*db_, prompter_);
    using Field = EditClientNomenclatorModel::Field;
    // Each step names the field to fill after the refusal it expects, with the box's text and
    // title.
    struct Step {
        std::string ClientRow::*field;
        const char* value;
        Field focus;
        const char* message;
        const char* title;
    };
    const std::vector<Step> steps{
        {&ClientRow::ClientNume, "Agro SRL", Field::txtClientNume,
         "Introduceti numele cumparatorului !", "Nume cumparator"},
        {&ClientRow::ClientSediu, "Str. Lunga 1", Field::txtClientSediu,
         "Introduceti sediul clientului !", "Sediu cumparator"},
        {&ClientRow::ClientJudet, "Cluj", Field::txtClientJudet, "Introduceti judetul clientului !",
         "Judet cumparator"},
        {&ClientRow::ClientCodFiscal, "RO1", Field::txtClientCodFiscal,
         "Introduceti codul fiscal sau CNP-ul clientului !", "Cod fiscal / CNP cumparator"},
    };
    // Traced: an empty form fails on the name; with the name set it fails on ClientSediu, then the
    // county, then the fiscal code. After four rounds every required field is filled and still no
    // row has been written.
    for (const Step& step : steps) {
        // Clearing the prompter makes each round see only its own box.
        prompter_.clear();
        const auto outcome = model.cmdAdauga_Click();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, step.focus);
        ASSERT_EQ(prompter_.shown().size(), 1u);
        EXPECT_EQ(prompter_.shown()[0].text, step.message);
        EXPECT_EQ(prompter_.shown()[0].title, step.title);
        EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Information);
        model.set(step.field, step.value);
    }
    EXPECT_EQ(rows("SELECT * FROM tblDateClienti").size(), 0u);
    // The email is not required; it is set only to check that it is stored.
    model.set(&ClientRow::ClientEmail, "a@b.ro");
    model.setAfisazaObservatii(true);
    EXPECT_TRUE(model.cmdAdauga_Click().done);
    // The display flag set to true is stored as -1.
    EXPECT_EQ(
        rows("SELECT ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, ClientEmail, "
             "ClientAfisazaObservatii FROM tblDateClienti"),
        (std::vector<Rows::Row>{{"Agro SRL", "Str. Lunga 1", "Cluj", "RO1", "a@b.ro", "-1"}}));
    // Repeated names are accepted.
    EXPECT_TRUE(model.cmdAdauga_Click().done);
    // A second click with the same fields adds a second row rather than refusing the repeated
    // name.
    EXPECT_EQ(rows("SELECT ID FROM tblDateClienti").size(), 2u);
}

TEST_F(EditNomenclatorModelsTest, AClientAbroadNeedsNoCountyAndAPersonNoFiscalCode) {
    EditClientNomenclatorModel model(*db_, prompter_);
    using Field = EditClientNomenclatorModel::Field;
    model.set(&ClientRow::ClientNume, "Weber GmbH");
    model.set(&ClientRow::ClientSediu, "Industriestrasse 12, 70565 Stuttgart");
    model.set(&ClientRow::ClientCodFiscal, "DE812345678");
    // Two letters that are not a country code are refused, with focus on the country box.
    model.set(&ClientRow::Tara, "xx");
    auto outcome = model.cmdAdauga_Click();
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.focus, Field::txtClientTara);
    EXPECT_EQ(prompter_.messages().back(),
              "Tara \"xx\" nu este un cod de tara (doua litere, ISO 3166-1: RO, DE, FR) !");
    // Lower case is accepted and stored as DE, and no county was asked for a client abroad.
    model.set(&ClientRow::Tara, "de");
    ASSERT_TRUE(model.cmdAdauga_Click().done);

    // Adauga clears the form for a new client; the third client below fails on the county, showing
    // Brasov was not kept.
    model.Adauga();
    model.set(&ClientRow::ClientNume, "Ionescu Maria");
    model.set(&ClientRow::ClientSediu, "Str. Florilor 3, Brasov");
    model.set(&ClientRow::ClientJudet, "Brasov");
    // A private person passes without a fiscal code and is stored with the default country RO.
    model.setPersoanaFizica(true);
    ASSERT_TRUE(model.cmdAdauga_Click().done) << prompter_.messages().back();
    // A business in Romania still names its county.
    model.Adauga();
    model.set(&ClientRow::ClientNume, "Agro SRL");
    model.set(&ClientRow::ClientSediu, "Str. Lunga 1");
    model.set(&ClientRow::ClientCodFiscal, "RO1");
    // The Romanian company without a county is refused, so the join below has only two rows.
    outcome = model.cmdAdauga_Click();
    EXPECT_EQ(outcome.focus, Field::txtClientJudet);

    EXPECT_EQ(
        rows("SELECT c.ClientNume, c.ClientJudet, c.ClientCodFiscal, q.Tara, q.PersoanaFizica "
             "FROM tblDateClienti c JOIN qxClientTara q ON q.ClientID = c.ID ORDER BY c.ID"),
        (std::vector<Rows::Row>{{"Weber GmbH", "", "DE812345678", "DE", "0"},
                                {"Ionescu Maria", "Brasov", "", "RO", "1"}}));
}

TEST_F(EditNomenclatorModelsTest, ClientModifyOverwritesOnlyItsRow) {
    ClientStore store(*db_);
    store.add(
        {.ClientNume = "Alfa", .ClientSediu = "S", .ClientJudet = "J", .ClientCodFiscal = "1"});
    const auto id = store.add({.ClientNume = "Beta",
                               .ClientSediu = "S2",
                               .ClientJudet = "J2",
                               .ClientCodFiscal = "2",
                               .ClientObservatii = "vechi"});
    EditClientNomenclatorModel model(*db_, prompter_);
    // A new model starts in add mode; Modifica switches the captions and loads the row, including
    // ClientObservatii, which is not set here.
    EXPECT_EQ(model.caption(), "Adauga client nou");
    EXPECT_EQ(model.buttonCaption(), "Adauga");
    ASSERT_TRUE(model.Modifica(id));
    EXPECT_EQ(model.caption(), "Modifica date client");
    EXPECT_EQ(model.buttonCaption(), "Modifica");
    EXPECT_EQ(model.fields().ClientObservatii, "vechi");
    model.set(&ClientRow::ClientNume, "Beta Nou");
    // Only Beta's row is rewritten, and its observations survive as loaded.
    EXPECT_TRUE(model.cmdAdauga_Click().done);
    EXPECT_EQ(rows("SELECT ClientNume, ClientObservatii FROM tblDateClienti ORDER BY ID"),
              (std::vector<Rows::Row>{{"Alfa", ""}, {"Beta Nou", "vechi"}}));

    // Deleted meanwhile: the window says so instead of closing as if saved.
    db_->execute("DELETE FROM tblDateClienti WHERE ID = ?", id);
    // With the row deleted behind the model's back, the save is refused with a message instead of
    // inserting a new row.
    EXPECT_FALSE(model.cmdAdauga_Click().done);
    EXPECT_EQ(prompter_.messages().back(), "Clientul nu mai exista in nomenclator !");
    EXPECT_EQ(rows("SELECT ID FROM tblDateClienti").size(), 1u);
    // Loading a missing ID fails.
    EXPECT_FALSE(model.Modifica(id));
}

// Blanks fill a required box no more than nothing does: a client of blanks names nobody.
TEST_F(EditNomenclatorModelsTest, ClientRequiredFieldsOfBlanksAreRefused) {
    using Field = EditClientNomenclatorModel::Field;
    struct Case {
        std::string ClientRow::*field;
        Field focus;
        const char* message;
    };
    // Each required box is blanked in turn, with spaces or with mixed whitespace, while the others
    // stay valid. A fresh model is used each time, so the only message is that box's.
    for (const Case& c :
         {Case{&ClientRow::ClientNume, Field::txtClientNume, "Introduceti numele cumparatorului !"},
          Case{&ClientRow::ClientSediu, Field::txtClientSediu, "Introduceti sediul clientului !"},
          Case{&ClientRow::ClientCodFiscal, Field::txtClientCodFiscal,
               "Introduceti codul fiscal sau CNP-ul clientului !"}}) {
        for (const char* blanks : {"   ", " \t\r\n"}) {
            SCOPED_TRACE(c.message);
            prompter_.clear();
            EditClientNomenclatorModel model(*db_, prompter_);
            model.set(&ClientRow::ClientNume, "Agro SRL");
            model.set(&ClientRow::ClientSediu, "Str. Lunga 1");
            model.set(&ClientRow::ClientJudet, "Cluj");
            model.set(&ClientRow::ClientCodFiscal, "RO1");
            model.set(c.field, blanks);
            const auto outcome = model.cmdAdauga_Click();
            EXPECT_FALSE(outcome.done);
            EXPECT_EQ(outcome.focus, c.focus);
            EXPECT_EQ(prompter_.messages(), std::vector<std::string>{c.message});
        }
    }
    EXPECT_EQ(rows("SELECT * FROM tblDateClienti").size(), 0u);
}

TEST_F(EditNomenclatorModelsTest, ClientFieldsAreCutToTheirBoxes) {
    EditClientNomenclatorModel model(*db_, prompter_);
    // The fiscal code holds 45 characters: set returns false when the value fits, and true when it
    // was cut to the first 45.
    EXPECT_FALSE(model.set(&ClientRow::ClientCodFiscal, std::string(45, '1')));
    EXPECT_TRUE(model.set(&ClientRow::ClientCodFiscal, std::string(46, '1')));
    EXPECT_EQ(model.fields().ClientCodFiscal, std::string(45, '1'));
    // Characters, not bytes: 250 letters "ș" fit the name.
    std::string name;
    // Each ș is two bytes in UTF-8, so 251 of them are 502 bytes; the cut to 250 characters leaves
    // 500 bytes.
    for (int i = 0; i < 251; ++i) name += "ș";
    EXPECT_TRUE(model.set(&ClientRow::ClientNume, name));
    EXPECT_EQ(model.fields().ClientNume.size(), 500u);
}

TEST_F(EditNomenclatorModelsTest, ProductChecksTheFieldsInOrder) {
    EditProdusNomenclatorModel model(*db_, prompter_);
    // The fixture company pays VAT, so rates are offered as value, percent sign and name in table
    // order, and prices start as including VAT.
    ASSERT_TRUE(model.platitorTVA());
    EXPECT_EQ(model.cboCotaTVA(), (std::vector<std::string>{"19% - Normala", "9% - Redusa"}));
    EXPECT_TRUE(model.includeTVA());
    using Field = EditProdusNomenclatorModel::Field;
    struct Step {
        Field focus;
        const char* message;
        const char* title;
    };
    const std::vector<Step> steps{
        {Field::txtDenumireProdus, "Introduceti denumirea produsului / serviciului !",
         "Denumire produs / serviciu"},
        {Field::txtUM, "Introduceti unitatea de masura !", "UM"},
        {Field::txtPretUnitar, "Introduceti pretul unitar !", "Pret unitar"},
        {Field::cboCotaTVA, "Selectati cota TVA !", "Cota TVA"},
        {Field::cboMoneda, "Selectati moneda !", "Moneda"},
    };
    // The same walk as for clients: name, unit, price, rate and currency, each filled after its
    // own refusal. Rate index 1 is 9% - Redusa and currency index 1 is stored as EUR.
    for (const Step& step : steps) {
        prompter_.clear();
        const auto outcome = model.cmdAdauga_Click();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, step.focus);
        ASSERT_EQ(prompter_.messages(), std::vector<std::string>{step.message});
        EXPECT_EQ(prompter_.shown()[0].title, step.title);
        switch (step.focus) {
            case Field::txtDenumireProdus:
                model.setDenumireProdus("Consultanta");
                break;
            case Field::txtUM:
                model.setUM("ora");
                break;
            case Field::txtPretUnitar:
                model.setPretUnitar("150.50");
                break;
            case Field::cboCotaTVA:
                model.selectCotaTVA(1);
                break;
            default:
                model.selectMoneda(1);
        }
    }
    EXPECT_EQ(rows("SELECT * FROM tblNomenclator").size(), 0u);
    // With includeTVA off, PretUnitarIncExcTVA is stored as 0, and the price is kept as the text
    // typed, 150.50.
    model.setIncludeTVA(false);
    EXPECT_TRUE(model.cmdAdauga_Click().done);
    EXPECT_EQ(
        rows("SELECT DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, CotaTVA, Moneda "
             "FROM tblNomenclator"),
        (std::vector<Rows::Row>{{"Consultanta", "ora", "150.50", "0", "9% - Redusa", "EUR"}}));
}

// The price fills the entry row of every document that names the product: it is kept only
// when it is a number, never one its leading characters would turn into another.
TEST_F(EditNomenclatorModelsTest, AProductPriceIsANumber) {
    // Refused: a comma decimal, an exponent, trailing letters, a lone sign, a lone dot and a
    // leading space.
    for (const std::string price : {"12,5", "1e3", "3abc", "-", ".", " 5"}) {
        SCOPED_TRACE(price);
        prompter_.clear();
        EditProdusNomenclatorModel model(*db_, prompter_);
        model.setDenumireProdus("Consultanta");
        model.setUM("ora");
        model.setPretUnitar(price);
        model.selectCotaTVA(0);
        model.selectMoneda(0);
        const auto outcome = model.cmdAdauga_Click();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, EditProdusNomenclatorModel::Field::txtPretUnitar);
        EXPECT_EQ(prompter_.messages(),
                  std::vector<std::string>{"Pretul unitar \"" + price +
                                           "\" nu este un numar: introduceti cifre, cu \".\" "
                                           "pentru zecimale !"});
    }
    EXPECT_EQ(rows("SELECT * FROM tblNomenclator").size(), 0u);
    EditProdusNomenclatorModel model(*db_, prompter_);
    model.setDenumireProdus("Consultanta");
    model.setUM("ora");
    // A negative price with a dot decimal is accepted.
    model.setPretUnitar("-12.50");
    model.selectCotaTVA(0);
    model.selectMoneda(0);
    EXPECT_TRUE(model.cmdAdauga_Click().done);
}

TEST_F(EditNomenclatorModelsTest, ANonPayersProductGetsRateZeroAndPriceWithVat) {
    // No rate is selected, yet the save passes and no box is shown.
    makeNonPayer();
    EditProdusNomenclatorModel model(*db_, prompter_);
    EXPECT_FALSE(model.platitorTVA());
    EXPECT_EQ(model.heightTwips(), 2475);
    model.setDenumireProdus("Transport");
    model.setUM("km");
    model.setPretUnitar("2.5");
    model.setIncludeTVA(false);
    model.selectMoneda(0);
    EXPECT_TRUE(model.cmdAdauga_Click().done);
    EXPECT_TRUE(prompter_.shown().empty());
    // The stored rate is 0 and PretUnitarIncExcTVA is -1 even though includeTVA was turned off;
    // currency index 0 is RON.
    EXPECT_EQ(rows("SELECT PretUnitarIncExcTVA, CotaTVA, Moneda FROM tblNomenclator"),
              (std::vector<Rows::Row>{{"-1", "0", "RON"}}));
}

TEST_F(EditNomenclatorModelsTest, ProductModifyFillsTheFieldsAndRewritesItsRow) {
    ProductStore store(*db_);
    // 5% - Veche is not among the fixture's rates.
    const auto id = store.add({.DenumireProdus = "Ambalaj",
                               .UM = "buc",
                               .PretUnitar = "2",
                               .PretUnitarIncExcTVA = true,
                               .CotaTVA = "5% - Veche",
                               .Moneda = "USD"});
    const auto untouched = store.add({.DenumireProdus = "Folie", .UM = "m", .Moneda = "RON"});
    EditProdusNomenclatorModel model(*db_, prompter_);
    ASSERT_TRUE(model.Modifica(id));
    EXPECT_EQ(model.caption(), "Modifica date produs");
    EXPECT_EQ(model.buttonCaption(), "Modifica");
    EXPECT_EQ(model.txtDenumireProdus(), "Ambalaj");
    EXPECT_TRUE(model.includeTVA());
    // A rate the list no longer offers stays the product's until another is chosen.
    EXPECT_EQ(model.cotaTVA(), "5% - Veche");
    EXPECT_EQ(model.moneda(), "USD");
    model.setPretUnitar("3");
    EXPECT_TRUE(model.cmdAdauga_Click().done);
    // Saving keeps the old rate text and changes only this row; the second product's empty price
    // is untouched.
    EXPECT_EQ(store.byId(id)->PretUnitar, "3");
    EXPECT_EQ(store.byId(id)->CotaTVA, "5% - Veche");
    EXPECT_EQ(store.byId(untouched)->PretUnitar, "");
}

TEST_F(EditNomenclatorModelsTest, ProductNameIsCutAtItsLimitWithABeep) {
    EditProdusNomenclatorModel model(*db_, prompter_);
    // Product names hold 224 characters and units 7; the 225th and the 8th are cut, and the setter
    // returns true.
    EXPECT_FALSE(model.setDenumireProdus(std::string(224, 'a')));
    EXPECT_TRUE(model.setDenumireProdus(std::string(225, 'a')));
    EXPECT_EQ(model.txtDenumireProdus().size(), 224u);
    EXPECT_TRUE(model.setUM("bucati!!"));
    EXPECT_EQ(model.txtUM(), "bucati!");
}

}  // namespace
}  // namespace quorint::test

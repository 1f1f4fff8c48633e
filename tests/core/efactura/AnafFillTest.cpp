/*
 * Tests AnafFill, which looks a fiscal code up through AnafLookupModel and copies the register's
 * data into a form: a plain Fields struct, the supplier model, the client nomenclator editor or a
 * document's client section. Empty fields are filled silently. Typed fields that differ in
 * substance are listed in one yes/no question. On any failed lookup the form stays as it was, and
 * one message tells why. The fixture builds on CompanyDatabase, so the supplier and client cases
 * read and write a real database.
 */
#include <gtest/gtest.h>

#include "AnafRegister.h"
#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "core/configuration/supplier/SupplierModel.h"
#include "core/documents/parties/ClientSection.h"
#include "core/documents/parties/DelegateSection.h"
#include "core/efactura/AnafClient.h"
#include "core/efactura/AnafFill.h"
#include "core/efactura/AnafLookupModel.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/EditClientNomenclatorModel.h"

namespace quorint::test {
namespace {

using namespace std::chrono;

class AnafFillTest : public CompanyDatabase {
  protected:
    // Every test starts with the register finding the default company; cases that need another
    // answer replace it.
    AnafFillTest() { answer(AnafRegister::found({})); }

    void answer(std::string body, int status = 200) {
        server_.answer(
            AnafRegister::kPath,
            {.status = status, .body = std::move(body), .contentType = "application/json"});
    }

    bool fill(AnafFill::Fields& fields) { return anafFill_.Completeaza(fields); }

    // Members initialise in declaration order, and the chain below depends on it. The client uses
    // server_'s URL, the lookup model holds the client, prompter and clock, and anafFill_ holds
    // the lookup model and the prompter.
    LocalHttpServer server_;
    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 12, 13, 10, 0, 0};
    AnafClient client_{server_.baseUrl() + "api/PlatitorTvaRest/v9/tva", HttpClient(),
                       RequestPacer(milliseconds(0))};
    AnafLookupModel lookup_{client_, prompter_, clock_};
    AnafFill anafFill_{lookup_, prompter_};
};

const char* const kAddress = "Ale. Adrian Cârstea nr. 3, BL.33B, SC.2, Sector 3 Mun. Bucureşti";

TEST_P(AnafFillTest, FillsEmptyFieldsWithoutAsking) {
    // The leading blank in the code is trimmed, and the code comes back with RO because the
    // company pays VAT.
    AnafFill::Fields fields{.fiscalCode = " 34559148"};
    ASSERT_TRUE(fill(fields));
    EXPECT_EQ(fields.name, "DEVGEEKS S.R.L.");
    EXPECT_EQ(fields.address, kAddress);
    EXPECT_EQ(fields.county, "MUNICIPIUL BUCUREŞTI");
    EXPECT_EQ(fields.fiscalCode, "RO34559148");
    EXPECT_EQ(fields.tradeRegister, "J2015006292405");
    EXPECT_EQ(fields.telephone, "0213184570");
    // An unset VAT flag in Fields stays unset after the fill.
    EXPECT_FALSE(fields.vatPayer.has_value());
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_P(AnafFillTest, AsksOnceBeforeReplacingWhatTheUserTyped) {
    for (const bool yes : {true, false}) {
        prompter_.clear();
        yes ? prompter_.answerYes() : prompter_.answerNo();
        AnafFill::Fields fields{.name = "Devgeeks",
                                .county = " Municipiul Bucuresti",
                                .fiscalCode = "34559148",
                                .tradeRegister = "J40/1234/2010",
                                .telephone = "021 318 4570"};
        // The fill succeeds whichever answer is given; the answer decides only the fields listed
        // in the question.
        ASSERT_TRUE(fill(fields));
        ASSERT_EQ(prompter_.shown().size(), 1u);
        const std::string& question = prompter_.shown().front().text;
        EXPECT_TRUE(prompter_.shown().front().question);
        EXPECT_NE(question.find("Denumire: \"Devgeeks\" -> \"DEVGEEKS S.R.L.\""), std::string::npos)
            << question;
        EXPECT_NE(question.find("Nr. Reg. Com.: \"J40/1234/2010\" -> \"J2015006292405\""),
                  std::string::npos)
            << question;
        // Letter case, blanks, diacritics and "RO" before the code asked for are no
        // difference; an empty field is no one's typing.
        for (const char* caption : {"Judet", "Telefon", "Sediu", "Cod fiscal"}) {
            EXPECT_EQ(question.find(caption), std::string::npos) << question;
        }

        EXPECT_EQ(fields.name, yes ? "DEVGEEKS S.R.L." : "Devgeeks");
        EXPECT_EQ(fields.tradeRegister, yes ? "J2015006292405" : "J40/1234/2010");
        // The address was empty, so it is filled without being part of the question.
        EXPECT_EQ(fields.address, kAddress);
        // The same in other letters: as the user wrote it, whatever the answer.
        EXPECT_EQ(fields.county, " Municipiul Bucuresti");
        EXPECT_EQ(fields.telephone, "021 318 4570");
        // The code differs only by the RO prefix, so it takes the register's form in both rounds.
        EXPECT_EQ(fields.fiscalCode, "RO34559148");
    }
}

TEST_P(AnafFillTest, LeavesTheFieldsAsTheyWereWhenNothingCame) {
    struct Case {
        const char* code;
        std::string body;
        int status;
        const char* message;
    };
    // The cases are a code the register lacks, a code whose check digit fails (refused before
    // asking), an error page, and HTTP 503. Each makes the fill return false.
    const Case cases[] = {
        {"34559148", AnafRegister::notFound(34559148), 200, "nu a fost gasit"},
        {"34559149", AnafRegister::found({}), 200, "cifra de control"},
        {"34559148", "<html><body>Request Rejected</body></html>", 200, "pagina de eroare"},
        {"34559148", "", 503, "eroarea HTTP 503"},
    };
    for (const Case& c : cases) {
        prompter_.clear();
        answer(c.body, c.status);
        AnafFill::Fields fields{.name = "Client", .fiscalCode = c.code, .vatPayer = false};
        const AnafFill::Fields before = fields;
        EXPECT_FALSE(fill(fields)) << c.code;
        EXPECT_EQ(fields.name, before.name);
        EXPECT_EQ(fields.fiscalCode, before.fiscalCode);
        // The address stays empty: nothing from the register's default answer reaches the fields.
        EXPECT_TRUE(fields.address.empty());
        EXPECT_EQ(fields.vatPayer, before.vatPayer);
        ASSERT_EQ(prompter_.messages().size(), 1u) << c.message;
        EXPECT_NE(prompter_.messages().front().find(c.message), std::string::npos)
            << prompter_.messages().front();
    }
}

TEST_P(AnafFillTest, TheSupplierTakesTheVatStatesOnlyWhenTheUserAgrees) {
    // The register reports VAT on collection while the supplier has it off. Since the supplier
    // already pays VAT, only the on-collection flag goes into the question.
    answer(AnafRegister::found({.onCollection = true}));
    for (const bool yes : {true, false}) {
        prompter_.clear();
        SupplierModel supplier(*db_, prompter_, dir_.path() / "RO1.ini");
        supplier.Populeaza_Campuri_Furnizor();
        supplier.setText(SupplierModel::Field::FurnizorCodFiscal, "34559148");
        supplier.setPlatitorTVA(true);
        supplier.setTvaLaIncasare(false);
        // Register's message about VAT on collection first, then the question.
        yes ? prompter_.answerYes() : prompter_.answerNo();
        ASSERT_TRUE(anafFill_.Completeaza(supplier));
        ASSERT_EQ(prompter_.shown().size(), 2u);
        EXPECT_NE(prompter_.shown().back().text.find("TVA la incasare: Nu -> Da"),
                  std::string::npos)
            << prompter_.shown().back().text;
        // A VAT payer already: nothing to ask about that.
        EXPECT_EQ(prompter_.shown().back().text.find("Platitor TVA"), std::string::npos);
        // The answer decides only the on-collection flag. The code, trade register, county and
        // telephone hold the register's values in both rounds.
        EXPECT_EQ(supplier.tvaLaIncasare(), yes);
        EXPECT_TRUE(supplier.platitorTVA());
        EXPECT_EQ(supplier.text(SupplierModel::Field::FurnizorCodFiscal), "RO34559148");
        EXPECT_EQ(supplier.text(SupplierModel::Field::FurnizorNrRegCom), "J2015006292405");
        EXPECT_EQ(supplier.text(SupplierModel::Field::FurnizorJudet), "MUNICIPIUL BUCUREŞTI");
        EXPECT_EQ(supplier.text(SupplierModel::Field::FurnizorTelefon), "0213184570");
    }
}

TEST_P(AnafFillTest, ANonPayerSupplierLosesVatOnCollectionWithItsVat) {
    // The register says the company is not a payer, and the answer is yes. Both VAT flags clear
    // together, and the code loses its RO prefix.
    answer(AnafRegister::found({.payer = false}));
    SupplierModel supplier(*db_, prompter_, dir_.path() / "RO1.ini");
    supplier.setText(SupplierModel::Field::FurnizorCodFiscal, "RO34559148");
    supplier.setPlatitorTVA(true);
    supplier.setTvaLaIncasare(true);
    prompter_.answerYes();
    ASSERT_TRUE(anafFill_.Completeaza(supplier));
    EXPECT_FALSE(supplier.platitorTVA());
    EXPECT_FALSE(supplier.tvaLaIncasare());
    EXPECT_EQ(supplier.text(SupplierModel::Field::FurnizorCodFiscal), "34559148");
}

TEST_P(AnafFillTest, ANewClientOfTheNomenclatorIsSavedWithTheRegistersData) {
    // The fill works on a new, unsaved row. Saving afterwards stores the register's data beside
    // the email typed before the lookup.
    EditClientNomenclatorModel edit(*db_, prompter_);
    edit.Adauga();
    edit.set(&ClientRow::ClientCodFiscal, "34559148");
    edit.set(&ClientRow::ClientEmail, "office@devgeeks.ro");
    ASSERT_TRUE(anafFill_.Completeaza(edit));
    ASSERT_TRUE(edit.cmdAdauga_Click().done);
    const auto rows = this->rows(
        "SELECT ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, ClientNrRegCom, "
        "ClientTelefon, ClientEmail FROM tblDateClienti");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Rows::Row{"DEVGEEKS S.R.L.", kAddress, "MUNICIPIUL BUCUREŞTI", "RO34559148",
                                  "J2015006292405", "0213184570", "office@devgeeks.ro"}));
}

TEST_P(AnafFillTest, TheEditorMatchesTheNameAndKeepsWhatWasTyped) {
    // A nomenclator client whose name matches the register's name apart from letter case is picked
    // up. The section takes its id, bank and IBAN, then replaces name, address, code and trade
    // register without asking.
    ClientRow known;
    known.ClientNume = "Devgeeks S.R.L.";
    known.ClientSediu = "Bucuresti";
    known.ClientIban = "RO49AAAA1B31007593840000";
    known.ClientBanca = "Banca X";
    const std::int64_t id = ClientStore(*db_).add(known);

    DelegateSection delegate(*db_);
    ClientSection client(*db_, delegate);
    client.setKept(true);
    client.details().ClientCodFiscal = "34559148";
    client.details().ClientEmail = "office@devgeeks.ro";
    ASSERT_TRUE(anafFill_.Completeaza(client));
    EXPECT_TRUE(prompter_.shown().empty());
    EXPECT_EQ(client.id(), id);
    const ClientRow& fields = client.fields();
    EXPECT_EQ(fields.ClientNume, "DEVGEEKS S.R.L.");
    EXPECT_EQ(fields.ClientSediu, kAddress);
    EXPECT_EQ(fields.ClientCodFiscal, "RO34559148");
    EXPECT_EQ(fields.ClientNrRegCom, "J2015006292405");
    // From the nomenclator, which the register knows nothing about.
    EXPECT_EQ(fields.ClientIban, known.ClientIban);
    EXPECT_EQ(fields.ClientBanca, known.ClientBanca);
    // Typed before the lookup.
    EXPECT_EQ(fields.ClientEmail, "office@devgeeks.ro");
}

// TEST_P cases run only once the fixture is instantiated, and this macro does that.
QUORINT_ON_BOTH_ENGINES(AnafFillTest);

}  // namespace
}  // namespace quorint::test

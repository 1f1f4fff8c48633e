/*
 * Tests the client part of the document parties model: how the client name box lists, matches and
 * registers stored clients and their delegates, and how the keep-clients setting turns that off
 * and is persisted, plus two limits on the boxes. The fixture builds on the company file from
 * CompanyFile and stores four clients, one fully filled and one with an empty name. It also stores
 * three delegates, two of them for the first client. Each test opens a PartiesModel with a fixed
 * clock and a scripted prompter before using its client() and delegate() sections.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "Files.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/DelegateStore.h"

namespace quorint::test {
namespace {

class ClientSectionTest : public CompanyFile {
  protected:
    ClientSectionTest() {
        ClientStore clients(*db_);
        agro_ = clients.add({.ClientNume = "Agro Nord SRL",
                             .ClientSediu = "Str. Fabricii 12",
                             .ClientJudet = "Cluj",
                             .ClientCodFiscal = "RO14273906",
                             .ClientNrRegCom = "J12/2841/2003",
                             .ClientIban = "RO49AAAA1B31007593840000",
                             .ClientBanca = "BT",
                             .ClientTelefon = "0264 100 200",
                             .ClientEmail = "office@agro.ro",
                             .ClientObservatii = "Livrare la depozit",
                             .ClientAfisazaObservatii = true});
        // A name starting with Ţ, a lowercase one and an empty one exercise the sort order and the
        // empty-name filter.
        clients.add({.ClientNume = "Ţesătoria Ardealul"});
        clients.add({.ClientNume = "beta impex"});
        clients.add({.ClientNume = ""});
        DelegateStore delegates(*db_);
        delegates.add({.ClientID = agro_, .DelegatNume = "Pop Ion", .DelegatCI = "CJ 111"});
        // The only delegate marked "activ", so it is the one filled in when its client is matched.
        delegates.add({.ClientID = agro_,
                       .DelegatNume = "Avram Dan",
                       .DelegatCI = "CJ 222",
                       .DelegatAuto = "CJ 10 AGR",
                       .DelegatActiv = "activ"});
        // Belongs to the id after agro_, so it must not appear among Agro's delegates.
        delegates.add({.ClientID = agro_ + 1, .DelegatNume = "Zota Mihai"});
    }

    // Counts every client row, including the one with an empty name, so the fixture starts at 4.
    int clientRows() { return static_cast<int>(rows("SELECT ID FROM tblDateClienti").size()); }

    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
    std::int64_t agro_ = 0;
};

TEST_F(ClientSectionTest, ListIsSortedInRomanianOrderWithoutEmptyNames) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // Lowercase "beta" sorts between the A name and the Ţ name, and the empty name is left out.
    EXPECT_EQ(model.client().items(),
              (std::vector<std::string>{"Agro Nord SRL", "beta impex", "Ţesătoria Ardealul"}));
}

TEST_F(ClientSectionTest, NameDifferingOnlyInCaseFillsTheClientAndItsActiveDelegate) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // The match ignores case but keeps the name as typed, while the other fields come from the
    // stored row.
    model.client().setName("AGRO nord srl");

    EXPECT_EQ(model.client().id(), agro_);
    const ClientRow& fields = model.client().fields();
    EXPECT_EQ(fields.ClientNume, "AGRO nord srl");
    EXPECT_EQ(fields.ClientSediu, "Str. Fabricii 12");
    EXPECT_EQ(fields.ClientCodFiscal, "RO14273906");
    EXPECT_EQ(fields.ClientEmail, "office@agro.ro");
    EXPECT_EQ(fields.ClientObservatii, "Livrare la depozit");
    EXPECT_EQ(fields.ClientAfisazaObservatii, true);

    // Only Agro's two delegates are listed, sorted, and the active one is preselected with its ID
    // card and vehicle.
    EXPECT_EQ(model.delegate().items(), (std::vector<std::string>{"Avram Dan", "Pop Ion"}));
    EXPECT_EQ(model.delegate().name(), "Avram Dan");
    EXPECT_EQ(model.delegate().ci(), "CJ 222");
    EXPECT_EQ(model.delegate().vehicle(), "CJ 10 AGR");
}

TEST_F(ClientSectionTest, RegisteringAMatchedClientRewritesItsRowAndAddsNone) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("AGRO NORD SRL");
    model.client().details().ClientTelefon = "0264 999 999";

    // Retine_Parti returns the matched id and updates that row with the typed name and the edited
    // phone, leaving the other fields as stored.
    EXPECT_EQ(model.Retine_Parti(), agro_);
    EXPECT_EQ(clientRows(), 4);
    const auto stored = ClientStore(*db_).byId(agro_);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ClientNume, "AGRO NORD SRL");
    EXPECT_EQ(stored->ClientTelefon, "0264 999 999");
    EXPECT_EQ(stored->ClientSediu, "Str. Fabricii 12");
}

TEST_F(ClientSectionTest, ANewNameMatchesNothingAndRegistrationAddsItOnce) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // A prefix of a stored name is no match, so id stays 0 and nothing is filled.
    model.client().setName("Agro");
    EXPECT_EQ(model.client().id(), 0);
    EXPECT_EQ(model.client().fields().ClientSediu, "");
    EXPECT_TRUE(model.delegate().items().empty());

    model.client().setName("Gamma Trans");
    model.client().details().ClientJudet = "Iasi";
    const std::int64_t id = model.Retine_Parti();
    EXPECT_GT(id, agro_);
    // A second registration returns the same id, so only one row is added.
    EXPECT_EQ(model.Retine_Parti(), id);
    EXPECT_EQ(clientRows(), 5);
    EXPECT_EQ(ClientStore(*db_).byId(id)->ClientJudet, "Iasi");

    // After clearing, the saved client is found again by a name that differs only in case.
    model.clearClientAfterSave();
    model.client().setName("gamma trans");
    EXPECT_EQ(model.client().id(), id);
}

TEST_F(ClientSectionTest, TheLastOfEqualNamesWins) {
    // A second client whose name equals Agro's apart from case; the match must pick it and must
    // not merge in Agro's observations.
    const std::int64_t later =
        ClientStore(*db_).add({.ClientNume = "agro nord srl", .ClientJudet = "Bihor"});
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("Agro Nord SRL");
    EXPECT_EQ(model.client().id(), later);
    EXPECT_EQ(model.client().fields().ClientJudet, "Bihor");
    EXPECT_EQ(model.client().fields().ClientObservatii, "");
    EXPECT_EQ(model.client().fields().ClientAfisazaObservatii, false);
}

TEST_F(ClientSectionTest, UntickedNothingIsReadOrWrittenAndNoDelegateIsOffered) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // Turning the setting off is stored at once as 0 in tblSetari and empties the list.
    model.setClientsKept(false);
    EXPECT_EQ(rows("SELECT AutoActualizareClienti FROM tblSetari"),
              (std::vector<Rows::Row>{{"0"}}));
    EXPECT_TRUE(model.client().items().empty());

    model.client().setName("Agro Nord SRL");
    EXPECT_EQ(model.client().id(), 0);
    EXPECT_EQ(model.client().fields().ClientSediu, "");
    EXPECT_TRUE(model.delegate().items().empty());
    EXPECT_EQ(model.delegate().name(), "");

    // With the setting off, nothing is registered and 0 comes back.
    EXPECT_EQ(model.Retine_Parti(), 0);
    EXPECT_EQ(clientRows(), 4);

    // Reopening keeps the setting off and the typed name.
    model.open();
    EXPECT_FALSE(model.client().kept());
    EXPECT_EQ(model.client().name(), "Agro Nord SRL");
}

TEST_F(ClientSectionTest, UntickingClearsTheDetailsAndTickingListsAgain) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("Agro Nord SRL");
    // Unticking also drops the matched client's details and id.
    model.setClientsKept(false);
    EXPECT_EQ(model.client().fields().ClientSediu, "");
    EXPECT_EQ(model.client().id(), 0);

    model.setClientsKept(true);
    EXPECT_EQ(model.client().items().size(), 3U);
    // Ticking again stores -1 and refills the list with the three non-empty names.
    EXPECT_EQ(rows("SELECT AutoActualizareClienti FROM tblSetari"),
              (std::vector<Rows::Row>{{"-1"}}));
}

TEST_F(ClientSectionTest, TheCompanySettingsWidenTheCodeBoxes) {
    const auto ini = dir_.path() / "RO1.ini";
    // No ini file, or Av=0 under [Main], gives 45; Av=1 gives 250.
    EXPECT_EQ(ClientSection::codeLimit(ini), 45U);
    Files::write(ini, "[Main]\r\nAv=0\r\n");
    EXPECT_EQ(ClientSection::codeLimit(ini), 45U);
    Files::write(ini, "[Main]\r\nAv=1\r\n");
    EXPECT_EQ(ClientSection::codeLimit(ini), 250U);
}

TEST_F(ClientSectionTest, AnOverlongNameIsCutToTwoHundredFiftyCharacters) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // setName returns true only when it had to cut: 250 characters fit, while 251 are cut to 250.
    EXPECT_FALSE(model.client().setName(std::string(250, 'x')));
    EXPECT_TRUE(model.client().setName(std::string(251, 'x')));
    EXPECT_EQ(model.client().name(), std::string(250, 'x'));
}

}  // namespace
}  // namespace quorint::test

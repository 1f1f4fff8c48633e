/*
 * Checks how PartiesModel proposes, matches and writes back the issuer and the delegate. The
 * fixture seeds two issuers with only Popa Maria marked "activ", two clients, and one "activ"
 * delegate for each client. Each test opens a model on a fixed clock and a scripted prompter, sets
 * names through issuer(), delegate() and client(), calls Retine_Parti, and compares the rows read
 * back by ID. The last two tests check that a failed write leaves no party behind, and that a save
 * rolled back by an enclosing Transaction is written whole when tried again.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/DelegateStore.h"
#include "core/nomenclators/IssuerStore.h"

namespace quorint::test {
namespace {

// The expected rows below rely on the stores handing out IDs in the order of the add calls.
// Ionescu Ana is issuer 1 and Popa Maria issuer 2, Agro Nord SRL is client 1 and Beta Impex client
// 2, Pop Ion is delegate 1 and Zota Mihai delegate 2.
class IssuerDelegateTest : public CompanyFile {
  protected:
    IssuerDelegateTest() {
        IssuerStore issuers(*db_);
        // Ionescu Ana is added without EmitentActiv, so at the start Popa Maria is the only issuer
        // carrying the mark.
        issuers.add({.EmitentNume = "Ionescu Ana", .EmitentCNP = "2800101123456"});
        maria_ = issuers.add(
            {.EmitentNume = "Popa Maria", .EmitentCNP = "2750505123456", .EmitentActiv = "activ"});
        ClientStore clients(*db_);
        agro_ = clients.add({.ClientNume = "Agro Nord SRL"});
        beta_ = clients.add({.ClientNume = "Beta Impex"});
        DelegateStore delegates(*db_);
        pop_ = delegates.add({.ClientID = agro_,
                              .DelegatNume = "Pop Ion",
                              .DelegatCI = "CJ 111",
                              .DelegatActiv = "activ"});
        zota_ = delegates.add({.ClientID = beta_,
                               .DelegatNume = "Zota Mihai",
                               .DelegatCI = "IS 333",
                               .DelegatAuto = "IS 01 BET",
                               .DelegatActiv = "activ"});
    }

    // Every column comes back as text in ID order. A cleared mark therefore reads "", and a
    // comparison fails if rows are added in another order.
    std::vector<Rows::Row> issuerRows() {
        return rows(
            "SELECT ID, EmitentNume, EmitentCNP, EmitentActiv FROM tblDateEmitenti ORDER BY ID");
    }
    std::vector<Rows::Row> delegateRows() {
        return rows(
            "SELECT ID, ClientID, DelegatNume, DelegatCI, DelegatAuto, DelegatActiv "
            "FROM tblDateDelegati ORDER BY ID");
    }

    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
    // Each holds an ID returned by a store's add call in the constructor. The tests compare model
    // ids against them.
    std::int64_t maria_ = 0, agro_ = 0, beta_ = 0, pop_ = 0, zota_ = 0;
};

TEST_F(IssuerDelegateTest, TheActiveIssuerIsProposedAndMatchingIgnoresCase) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // The list is ordered by name, but the proposed issuer is the one marked "activ", not the
    // first in the list.
    EXPECT_EQ(model.issuer().items(), (std::vector<std::string>{"Ionescu Ana", "Popa Maria"}));
    EXPECT_EQ(model.issuer().name(), "Popa Maria");
    EXPECT_EQ(model.issuer().id(), maria_);
    EXPECT_EQ(model.issuer().cnp(), "2750505123456");

    // Matching is exact but ignores case, so "IONESCU ANA" loads Ionescu Ana's CNP. The prefix
    // "Ionescu" matches no issuer: the id drops to 0 and the CNP is cleared, while completion
    // still offers the first name that begins with "ion" in any case.
    model.issuer().setName("IONESCU ANA");
    EXPECT_EQ(model.issuer().cnp(), "2800101123456");
    model.issuer().setName("Ionescu");
    EXPECT_EQ(model.issuer().id(), 0);
    EXPECT_EQ(model.issuer().cnp(), "");
    EXPECT_EQ(model.issuer().names().completion("ion"), "Ionescu Ana");
    EXPECT_EQ(model.issuer().names().completion("x"), std::nullopt);
}

TEST_F(IssuerDelegateTest, RegistrationMakesTheIssuerTheOnlyActiveOneEvenWithoutClients) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // The issuer is written and activated even with clients not kept.
    model.setClientsKept(false);
    model.issuer().setName("ionescu ana");
    model.issuer().setCNP("2800101999999");
    // The typed name matches row 1 ignoring case. The save rewrites that row with the typed
    // spelling and CNP, marks it "activ", and clears the mark on row 2.
    model.Retine_Parti();
    EXPECT_EQ(issuerRows(), (std::vector<Rows::Row>{
                                {"1", "ionescu ana", "2800101999999", "activ"},
                                {"2", "Popa Maria", "2750505123456", ""},
                            }));
    EXPECT_EQ(model.issuer().name(), "ionescu ana");

    // An unmatched name becomes row 3 and takes the mark away from row 1, so exactly one row stays
    // marked.
    model.issuer().setName("Radu Vlad");
    model.issuer().setCNP("1900101123456");
    model.Retine_Parti();
    EXPECT_EQ(issuerRows(), (std::vector<Rows::Row>{
                                {"1", "ionescu ana", "2800101999999", ""},
                                {"2", "Popa Maria", "2750505123456", ""},
                                {"3", "Radu Vlad", "1900101123456", "activ"},
                            }));
    // Reopening proposes whichever row carries the mark.
    model.open();
    EXPECT_EQ(model.issuer().name(), "Radu Vlad");
}

TEST_F(IssuerDelegateTest, AnOverlongIssuerOrDelegateNameIsCutToNinetyFiveCharacters) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // "ș" is two bytes in UTF-8 but one character, so this string has 95 characters. setName
    // returns false when it has nothing to cut, and true once the extra "b" has been cut off.
    const std::string ninetyFive = std::string(94, 'a') + "ș";
    EXPECT_FALSE(model.issuer().setName(ninetyFive));
    EXPECT_TRUE(model.issuer().setName(ninetyFive + "b"));
    EXPECT_EQ(model.issuer().name(), ninetyFive);
    // The delegate name has the same limit. The trailing "ț" is removed whole, not split in the
    // middle of its bytes.
    EXPECT_TRUE(model.delegate().setName(ninetyFive + "ț"));
    EXPECT_EQ(model.delegate().name(), ninetyFive);
}

TEST_F(IssuerDelegateTest, ANewDelegateBelongsToTheClientAndBecomesItsActiveOne) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    // Choosing a client proposes that client's delegate marked "activ".
    model.client().setName("Agro Nord SRL");
    EXPECT_EQ(model.delegate().name(), "Pop Ion");
    // An unmatched name becomes row 3 under client 1 and takes the mark from Pop Ion. Zota Mihai
    // keeps its mark because it belongs to client 2, so the mark is kept per client.
    model.delegate().setName("Lazar Ana");
    model.delegate().setCI("CJ 444");
    model.Retine_Parti();
    EXPECT_EQ(delegateRows(), (std::vector<Rows::Row>{
                                  {"1", "1", "Pop Ion", "CJ 111", "", ""},
                                  {"2", "2", "Zota Mihai", "IS 333", "IS 01 BET", "activ"},
                                  {"3", "1", "Lazar Ana", "CJ 444", "", "activ"},
                              }));

    // Choosing the client again, in another case, now proposes the delegate saved last, together
    // with its CI.
    model.clearClientAfterSave();
    model.client().setName("agro nord srl");
    EXPECT_EQ(model.delegate().name(), "Lazar Ana");
    EXPECT_EQ(model.delegate().ci(), "CJ 444");
}

TEST_F(IssuerDelegateTest, AnUnchangedDelegateIsNotRewrittenAndAnEditedOneIs) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("Agro Nord SRL");
    // "POP ION" matches Pop Ion ignoring case and nothing else differs, so the stored spelling
    // stays as it was.
    model.delegate().setName("POP ION");
    model.Retine_Parti();
    EXPECT_EQ(delegateRows()[0], (Rows::Row{"1", "1", "Pop Ion", "CJ 111", "", "activ"}));

    // Once DelegatAuto differs, the row is rewritten in place with the typed spelling too. The
    // second assertion shows that no row was added.
    model.delegate().setName("POP ION");
    model.delegate().setAuto("CJ 77 POP");
    model.Retine_Parti();
    EXPECT_EQ(delegateRows()[0], (Rows::Row{"1", "1", "POP ION", "CJ 111", "CJ 77 POP", "activ"}));
    EXPECT_EQ(delegateRows().size(), 2U);
}

TEST_F(IssuerDelegateTest, AnotherClientsDelegateIsCopiedForThisClientNotTakenAway) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("Agro Nord SRL");
    // A delegate of another client is still found by name, and its id and CI are loaded from
    // Beta's row.
    model.delegate().setName("Zota Mihai");
    EXPECT_EQ(model.delegate().id(), zota_);
    EXPECT_EQ(model.delegate().ci(), "IS 333");
    // The save adds row 3 for client 1 with every field of Zota's row, DelegatAuto included. Row 2
    // stays with client 2 and keeps its own mark.
    model.Retine_Parti();
    EXPECT_EQ(delegateRows(), (std::vector<Rows::Row>{
                                  {"1", "1", "Pop Ion", "CJ 111", "", ""},
                                  {"2", "2", "Zota Mihai", "IS 333", "IS 01 BET", "activ"},
                                  {"3", "1", "Zota Mihai", "IS 333", "IS 01 BET", "activ"},
                              }));

    // From now on the name resolves to Agro's own copy, id 3, rather than to Beta's row.
    model.client().setName("Agro Nord SRL");
    model.delegate().setName("zota mihai");
    EXPECT_EQ(model.delegate().id(), 3);
}

TEST_F(IssuerDelegateTest, AFailedWriteBackLeavesNoneOfTheParties) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("Gamma Trans");
    model.issuer().setName("Radu Vlad");
    model.delegate().setName("Lazar Ana");
    // Without the delegate table, the delegate part of the save throws DatabaseError.
    db_->executeScript("DROP TABLE tblDateDelegati");

    EXPECT_THROW(model.Retine_Parti(), DatabaseError);
    // Gamma Trans was not kept and Popa Maria still carries the mark, so the client and issuer
    // writes of the failed call were undone with it.
    EXPECT_EQ(rows("SELECT ClientNume FROM tblDateClienti ORDER BY ID"),
              (std::vector<Rows::Row>{{"Agro Nord SRL"}, {"Beta Impex"}}));
    EXPECT_EQ(issuerRows().size(), 2U);
    EXPECT_EQ(issuerRows()[1][3], "activ");
}

TEST_F(IssuerDelegateTest, ASaveRolledBackByTheCallerIsWrittenWholeWhenTriedAgain) {
    PartiesModel model(*db_, clock_, prompter_);
    model.open();
    model.client().setName("Gamma Trans");
    model.issuer().setName("Radu Vlad");
    model.delegate().setName("Lazar Ana");
    {
        // The enclosing Immediate transaction is left without a commit, so everything Retine_Parti
        // wrote inside it is rolled back. The count of 2 clients right after shows this.
        Transaction registration(*db_, Transaction::Mode::Immediate);
        model.Retine_Parti();
    }
    EXPECT_EQ(rows("SELECT ID FROM tblDateClienti").size(), 2U);

    // The retry has to write every party again rather than assume the first call's rows exist. The
    // new client gets a fresh ID, the issuer becomes row 3 with an empty CNP marked "activ", and
    // the delegate becomes row 3 under the new client.
    const std::int64_t client = model.Retine_Parti();
    EXPECT_EQ(
        rows("SELECT ID, ClientNume FROM tblDateClienti ORDER BY ID"),
        (std::vector<Rows::Row>{
            {"1", "Agro Nord SRL"}, {"2", "Beta Impex"}, {std::to_string(client), "Gamma Trans"}}));
    EXPECT_EQ(issuerRows().back(), (Rows::Row{"3", "Radu Vlad", "", "activ"}));
    EXPECT_EQ(delegateRows().back(),
              (Rows::Row{"3", std::to_string(client), "Lazar Ana", "", "", "activ"}));
    EXPECT_EQ(delegateRows().size(), 3U);
}

}  // namespace
}  // namespace quorint::test

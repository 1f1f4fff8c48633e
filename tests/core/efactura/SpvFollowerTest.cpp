#include <gtest/gtest.h>

#include <chrono>

#include "CompanyFile.h"
#include "FakeSpv.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/documents/DocumentStore.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvFollower.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvService.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

// An invoice of Monday 7 December 2026, whose fifth working day is the Monday after: today.
class SpvFollowerTest : public CompanyFile {
  protected:
    SpvFollowerTest() {
        DocumentRow row;
        row.TipDocument = "Factura";
        row.SerieDocument = "A";
        row.NumarDocument = "7";
        row.DataDocument = "2026-12-07 00:00:00";
        row.FurnizorNume = "Dacoprint SRL";
        row.FurnizorSediu = "Sediu: Str. Traian nr. 17, Sector 3, Bucuresti";
        row.FurnizorJudet = "Judet: Bucuresti";
        row.FurnizorCodFiscal = "Cod fiscal: RO31845218";
        row.FurnizorPlatitorTVA = true;
        row.ClientNume = "Agroverde Prod SRL";
        row.ClientSediu = "Str. Fabricii nr. 12, Cluj-Napoca";
        row.ClientJudet = "Cluj";
        row.ClientCodFiscal = "RO14273906";
        row.Moneda = "RON";
        row.Anulat = false;
        DocumentStore documents(*db_);
        id_ = documents.addDocument(row);
        documents.addLine({.TipDocument = "Factura",
                           .SerieDocument = "A",
                           .NumarDocument = "7",
                           .ProdusDenumire = "Carti de vizita",
                           .ProdusUM = "buc",
                           .ProdusCantitate = "4",
                           .ProdusPretUnitar = "125",
                           .ProdusPretUnitarIncExcTVA = false,
                           .ProdusValoareFaraTVA = "500.00",
                           .ProdusValoareTVA = "105.00",
                           .ProdusCotaTVA = "21% - Normala"});
    }

    SpvClient client(const std::string& url) {
        return SpvClient({url, url, "test"}, HttpClient(HttpClient::Limits{.totalTimeout = 5000ms}),
                         [](std::chrono::milliseconds) {});
    }

    SpvFollower follower(const std::string& url) {
        return SpvFollower(*db_, clock_, client(url), dir_.path() / "arhive");
    }

    void authorise(const std::string& access = FakeSpv::kFirstAccess,
                   const std::string& refresh = FakeSpv::kFirstRefresh) {
        SpvAccountStore accounts(*db_);
        accounts.saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                 "https://localhost/callback");
        accounts.saveTokens(access, refresh, 0);
    }

    // Sent as the user sends it, in the window.
    void send() {
        ScriptedPrompter user;
        ASSERT_TRUE(SpvService(*db_, user, clock_, client(spv_.baseUrl()), dir_.path() / "arhive")
                        .send({"Factura", "A", "7"}));
    }

    static constexpr const char* kDue =
        "Facturi de trimis in SPV (1):\nFactura A7: termenul "
        "expira la 14.12.2026";

    std::int64_t id_ = 0;
    FixedClock clock_{2026, 12, 14, 10, 0, 0};
    FakeSpv spv_;
};

TEST_F(SpvFollowerTest, ACompanyThatHasNotAuthorisedTheProgramIsLeftAlone) {
    SpvFollower quiet = follower(spv_.baseUrl());
    EXPECT_FALSE(quiet.Urmareste());
    // Without its application the program cannot know what went up by the authority's site.
    EXPECT_EQ(quiet.notice(), "");

    SpvAccountStore(*db_).saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                          "https://localhost/callback");
    EXPECT_FALSE(quiet.Urmareste());
    EXPECT_EQ(quiet.notice(), kDue);
    EXPECT_TRUE(spv_.requests().empty());
}

TEST_F(SpvFollowerTest, InvoicesInProgressAreFollowedToTheDecisionAndTold) {
    authorise();
    SpvFollower rounds = follower(spv_.baseUrl());
    // Nothing in progress: nothing asked.
    EXPECT_FALSE(rounds.Urmareste());
    EXPECT_TRUE(spv_.requests().empty());

    send();
    EXPECT_TRUE(rounds.Urmareste());
    // Still being processed: only the deadline, which a sent invoice meets once accepted.
    EXPECT_EQ(rounds.notice(), kDue);

    clock_.advance(5min);
    EXPECT_TRUE(rounds.Urmareste());
    EXPECT_EQ(rounds.notice(), "e-Factura, 10:05: Factura A7 a fost primita in SPV");
    EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->Stare, SpvInvoiceStore::kAccepted);
    EXPECT_FALSE(SpvInvoiceStore(*db_).archive(id_).empty());

    const std::size_t asked = spv_.requests().size();
    EXPECT_FALSE(rounds.Urmareste());
    EXPECT_EQ(spv_.requests().size(), asked);
    // What was decided stays told.
    EXPECT_EQ(rounds.notice(), "e-Factura, 10:05: Factura A7 a fost primita in SPV");
}

TEST_F(SpvFollowerTest, ARefusalAndAFailureAreToldAndTheFailureGoesWithTheNextGoodRound) {
    authorise();
    spv_.decide({false});
    send();
    // The refresh token is no longer taken: the round cannot ask.
    authorise("acces-vechi", "refresh-vechi");
    SpvFollower rounds = follower(spv_.baseUrl());
    EXPECT_TRUE(rounds.Urmareste());
    EXPECT_EQ(
        rounds.notice(),
        std::string(kDue) +
            "\n\ne-Factura, 10:00: starea facturilor trimise nu a putut fi aflata: "
            "autorizarea SPV nu mai este valabila; autorizati programul din nou "
            "(Configurare, fila e-Factura, butonul Autorizeaza; sau quorint-cli efactura auth).");

    authorise();
    EXPECT_TRUE(rounds.Urmareste());
    EXPECT_EQ(rounds.notice(), kDue);
    clock_.advance(5min);
    EXPECT_TRUE(rounds.Urmareste());
    EXPECT_EQ(rounds.notice(),
              std::string(kDue) +
                  "\n\ne-Factura, 10:05: Factura A7 a fost respinsa in SPV: " + FakeSpv::kRefusal);
}

}  // namespace
}  // namespace quorint::test

#include <gtest/gtest.h>

#include <chrono>

#include "FakeSpv.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "SpvInvoiceCompany.h"
#include "core/efactura/spv/SpvFollower.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvService.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

// An invoice of Monday 7 December 2026, whose fifth working day is the Monday after: today.
class SpvFollowerTest : public SpvInvoiceCompany {
  protected:
    SpvFollowerTest() : SpvInvoiceCompany("2026-12-07") {}

    SpvFollower follower(const std::string& url) {
        return SpvFollower(*db_, clock_, client(url), archives());
    }

    // Sent as the user sends it, in the window.
    void send() {
        ScriptedPrompter user;
        ASSERT_TRUE(SpvService(*db_, user, clock_, client(spv_.baseUrl()), archives()).send(key_));
    }

    static constexpr const char* kDue =
        "Facturi de trimis in SPV (1):\nFactura A7: termenul "
        "expira la 14.12.2026";

    FixedClock clock_{2026, 12, 14, 10, 0, 0};
    FakeSpv spv_;
};

TEST_P(SpvFollowerTest, ACompanyThatHasNotAuthorisedTheProgramIsLeftAlone) {
    SpvFollower quiet = follower(spv_.baseUrl());
    EXPECT_FALSE(quiet.Urmareste());
    // Without its application the program cannot know what went up by the authority's site.
    EXPECT_EQ(quiet.notice(), "");

    registerApplication();
    EXPECT_FALSE(quiet.Urmareste());
    EXPECT_EQ(quiet.notice(), kDue);
    EXPECT_TRUE(spv_.requests().empty());
}

TEST_P(SpvFollowerTest, InvoicesInProgressAreFollowedToTheDecisionAndTold) {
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

TEST_P(SpvFollowerTest, ARefusalAndAFailureAreToldAndTheFailureGoesWithTheNextGoodRound) {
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

QUORINT_ON_BOTH_ENGINES(SpvFollowerTest);

}  // namespace
}  // namespace quorint::test

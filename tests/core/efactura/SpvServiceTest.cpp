/*
 * Tests SpvService against FakeSpv and a local server. It covers an upload whose answer is lost,
 * an access token renewed before use when it is near expiry, and answers from the system that are
 * refused. Each test starts from an invoice company dated 10 December 2026, with the schema
 * upgraded, the application registered and the clock fixed at 14 December 2026 10:00.
 * SpvInvoiceStore is read after each call to see the state and upload index kept for the invoice.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "FakeSpv.h"
#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "SpvInvoiceCompany.h"
#include "core/configuration/SupplierStore.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

class SpvServiceTest : public SpvInvoiceCompany {
  protected:
    SpvServiceTest() : SpvInvoiceCompany("2026-12-10") {
        SchemaUpgrade::bringUpToDate(*db_);
        registerApplication();
    }

    // The timeout defaults to 5000 ms; a shorter one lets a test lose an answer that FakeSpv
    // delays.
    SpvService service(const std::string& url, std::chrono::milliseconds timeout = 5000ms) {
        return SpvService(*db_, prompter_, clock_, client(url, timeout), archives());
    }

    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 12, 14, 10, 0, 0};
    FakeSpv spv_;
};

TEST_P(SpvServiceTest, AnUploadWhoseAnswerIsLostIsSentAgainOnlyWhenTheUserSaysSo) {
    SpvAccountStore(*db_).saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, 0);
    // The upload answer arrives after 1500 ms but the client waits only 400 ms, so the invoice is
    // left in the unknown state with no index.
    spv_.delayNextUpload(1500ms);
    EXPECT_FALSE(service(spv_.baseUrl(), 400ms).send(key_));
    // Never marked as sent without an index.
    ASSERT_TRUE(SpvInvoiceStore(*db_).find(id_).has_value());
    EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->Stare, SpvInvoiceStore::kUnknown);
    EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->IndexIncarcare, "");
    EXPECT_NE(prompter_.messages().back().find("Factura A7: raspunsul SPV nu a ajuns"),
              std::string::npos)
        << prompter_.messages().back();

    // With the state unknown, a new send asks the user first; answering No sends nothing.
    prompter_.answerNo();
    EXPECT_FALSE(service(spv_.baseUrl()).send(key_));
    EXPECT_NE(prompter_.shown().back().text.find("poate fi deja in SPV"), std::string::npos);
    // The wait outlasts the delayed first upload before counting, so a count of one shows the No
    // added no upload.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(spv_.uploads().size(), 1u);

    prompter_.answerYes();
    // Yes uploads again, records the second index and moves the invoice to in progress.
    EXPECT_TRUE(service(spv_.baseUrl()).send(key_));
    EXPECT_EQ(spv_.uploads().size(), 2u);
    EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->Stare, SpvInvoiceStore::kInProgress);
    EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->IndexIncarcare, "5000000002");
}

TEST_P(SpvServiceTest, ATokenAboutToExpireIsRenewedFirstAndARefusedRenewalAsksForAuthorisation) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(clock_.now().time_since_epoch()).count();
    // An expiry only 30 s ahead makes send renew first, and the renewed token is stored as
    // expiring 7776000 s after now.
    SpvAccountStore(*db_).saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, now + 30);
    EXPECT_TRUE(service(spv_.baseUrl()).send(key_));
    EXPECT_EQ(SpvAccountStore(*db_).load().AccessToken, "acces-2");
    EXPECT_EQ(SpvAccountStore(*db_).load().ExpiraLa, now + 7776000);

    // A refresh token the authority no longer takes: the user is sent to authorise again.
    SpvAccountStore(*db_).saveTokens("acces-vechi", "refresh-vechi", 0);
    // follow still returns the invoice in progress, with its state unchanged and a message telling
    // the user to authorise again.
    const auto followed = service(spv_.baseUrl()).follow();
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].stare, SpvInvoiceStore::kInProgress);
    EXPECT_NE(followed[0].message.find("autorizati programul din nou"), std::string::npos);
}

TEST_P(SpvServiceTest, AnswersThatAreNotWhatTheSystemSendsAreNotTaken) {
    SpvAccountStore(*db_).saveTokens("t", "", 0);
    LocalHttpServer server;
    const std::string base = server.baseUrl() + "x";
    struct Case {
        const char* name;
        std::string body;
        const char* stare;
    };
    // Each case must leave the invoice unknown with no index: an index that is not a number, a
    // body that is not XML, and a non-zero ExecutionStatus.
    const Case cases[] = {
        // An index that is no number: perhaps taken, never recorded as sent.
        {"index", R"(<header ExecutionStatus="0" index_incarcare="12; DROP"/>)",
         SpvInvoiceStore::kUnknown},
        {"not xml", "Service Unavailable", SpvInvoiceStore::kUnknown},
        {"status", R"(<header ExecutionStatus="2" index_incarcare="1"/>)",
         SpvInvoiceStore::kUnknown},
    };
    for (const Case& c : cases) {
        // forget drops the previous case's record, so each case starts with no row for the
        // invoice.
        SpvInvoiceStore(*db_).forget(id_);
        server.answer("/x/test/FCTEL/rest/upload", {.body = c.body});
        EXPECT_FALSE(service(base).send(key_)) << c.name;
        ASSERT_TRUE(SpvInvoiceStore(*db_).find(id_).has_value()) << c.name;
        EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->Stare, c.stare) << c.name;
        EXPECT_EQ(SpvInvoiceStore(*db_).find(id_)->IndexIncarcare, "") << c.name;
    }

    // A state the documentation does not list decides nothing.
    db_->execute("UPDATE qxSpvFactura SET Stare = 'in prelucrare', IndexIncarcare = '9'");
    server.answer("/x/test/FCTEL/rest/stareMesaj", {.body = R"(<header stare="aproape ok"/>)"});
    const auto followed = service(base).follow();
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].stare, SpvInvoiceStore::kInProgress);
    EXPECT_EQ(followed[0].message, "Raspunsul sistemului e-Factura (SPV) nu poate fi citit.");
}

QUORINT_ON_BOTH_ENGINES(SpvServiceTest);

}  // namespace
}  // namespace quorint::test

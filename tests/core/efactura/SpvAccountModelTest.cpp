/*
 * Drives SpvAccountModel against a FakeSpv server, a scripted prompter and a ScriptedReceiver,
 * checking how it saves the application's credentials and how it gets tokens. One database sits
 * behind the service, the model and SpvAccountStore, so tests read back what was saved.
 * Authorisation takes a pasted address, or waits on the receiver when the redirect is http on
 * localhost. Each test sets the receiver's outcome and the prompter's answers before calling the
 * model. LoopbackRedirect's parsing is tested directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "CompanyDatabase.h"
#include "FakeSpv.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/efactura/spv/LoopbackRedirect.h"
#include "core/efactura/spv/RedirectReceiver.h"
#include "core/efactura/spv/SpvAccountModel.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvService.h"

namespace quorint::test {
namespace {

// The browser's return as a script says, recording what it was asked to listen for and
// whether the browser had been sent before it listened.
class ScriptedReceiver final : public RedirectReceiver {
  public:
    explicit ScriptedReceiver(const ScriptedPrompter& prompter) : prompter_(prompter) {}

    // Records the port and path it was asked for. For any outcome but Paste, it notes whether a
    // page was already opened and then calls listening. For Paste it returns without calling
    // listening.
    Outcome receive(std::uint16_t port, const std::string& path,
                    const std::function<void()>& listening) override {
        asked = LoopbackRedirect::Listen{port, path};
        if (outcome.result != Result::Paste) {
            openedBeforeListening = !prompter_.opened().empty();
            listening();
        }
        return outcome;
    }

    Outcome outcome;
    std::optional<LoopbackRedirect::Listen> asked;
    bool openedBeforeListening = false;

  private:
    // Held by reference, so prompter_ must be declared before receiver_.
    const ScriptedPrompter& prompter_;
};

class SpvAccountModelTest : public CompanyDatabase {
  protected:
    void fill(const std::string& redirect, const std::string& secret = FakeSpv::kClientSecret) {
        model_.setClientId(FakeSpv::kClientId);
        model_.setClientSecret(secret);
        model_.setRedirectUri(redirect);
    }

    SpvAccountStore::Account account() { return SpvAccountStore(*db_).load(); }

    // Members are built in declaration order. The receiver needs the prompter, and the model needs
    // everything above it, so this order must stay.
    ScriptedPrompter prompter_;
    ScriptedReceiver receiver_{prompter_};
    FixedClock clock_{2026, 12, 14, 10, 0, 0};
    FakeSpv spv_;
    // The client gets a no-op for its milliseconds callback so nothing waits in real time, and
    // both base addresses point at the fake.
    SpvService service_{*db_, prompter_, clock_,
                        SpvClient({spv_.baseUrl(), spv_.baseUrl(), "test"}, HttpClient(),
                                  [](std::chrono::milliseconds) {}),
                        dir_.path() / "efactura"};
    SpvAccountModel model_{*db_, service_, prompter_, receiver_, clock_};
};

// On an empty database the model shows no client id and no kept secret. Saving trims spaces around
// the address and stores the secret, but clears the typed field.
TEST_P(SpvAccountModelTest, TheSecretIsKeptButNeverGivenBack) {
    model_.Incarca();
    EXPECT_EQ(model_.clientId(), "");
    EXPECT_FALSE(model_.secretKept());
    EXPECT_EQ(model_.stare(),
              "Introduceti datele aplicatiei inregistrate la ANAF, apoi apasati Autorizeaza.");

    fill(" https://firma.ro/anaf ");
    ASSERT_TRUE(model_.Salveaza());
    EXPECT_EQ(model_.clientId(), FakeSpv::kClientId);
    EXPECT_EQ(model_.redirectUri(), "https://firma.ro/anaf");
    EXPECT_EQ(model_.clientSecret(), "");
    EXPECT_TRUE(model_.secretKept());
    EXPECT_EQ(account().ClientSecret, FakeSpv::kClientSecret);

    // Saved again without a secret typed: the kept one stays; a typed one replaces it.
    model_.setRedirectUri("http://localhost:8123/callback");
    ASSERT_TRUE(model_.Salveaza());
    EXPECT_EQ(account().ClientSecret, FakeSpv::kClientSecret);
    EXPECT_EQ(account().RedirectUri, "http://localhost:8123/callback");
    model_.setClientSecret("alt-secret");
    ASSERT_TRUE(model_.Salveaza());
    EXPECT_EQ(account().ClientSecret, "alt-secret");
    EXPECT_EQ(model_.stare(),
              "Neautorizat: apasati Autorizeaza si alegeti certificatul digital in browser.");

    // An address the program cannot take is refused with what it must be.
    model_.setRedirectUri("ftp://firma.ro");
    EXPECT_FALSE(model_.Salveaza());
    EXPECT_EQ(account().RedirectUri, "http://localhost:8123/callback");
    EXPECT_NE(prompter_.messages().back().find("trebuie sa inceapa cu https://"),
              std::string::npos);
}

// An https address is not on this computer, so the receiver is never asked. The user pastes the
// address the browser ended on, and its code is exchanged for tokens.
TEST_P(SpvAccountModelTest, AuthorisedByTheAddressTheBrowserEndedOn) {
    fill("https://firma.ro/anaf");
    prompter_.answerText("https://firma.ro/anaf?code=" + std::string(FakeSpv::kCode) + "&state=1");
    ASSERT_TRUE(model_.Autorizeaza());
    ASSERT_EQ(prompter_.opened().size(), 1u);
    // The redirect is percent-encoded inside the authorize address: ':' becomes %3A and '/'
    // becomes %2F.
    EXPECT_EQ(prompter_.opened()[0], spv_.baseUrl() +
                                         "/anaf-oauth2/v1/authorize?response_type=code&client_id="
                                         "client-quorint&redirect_uri=https%3A%2F%2Ffirma.ro%2Fanaf"
                                         "&token_content_type=jwt");
    EXPECT_FALSE(receiver_.asked);
    EXPECT_EQ(prompter_.shown()[0].text, SpvAccountModel::kPasteText);
    EXPECT_EQ(prompter_.messages().back(),
              "Programul a fost autorizat in SPV pentru aceasta firma.");
    EXPECT_EQ(account().AccessToken, "acces-2");
    EXPECT_EQ(account().RefreshToken, "refresh-2");
    // The expiry shown is three months after the fixed clock's time.
    EXPECT_EQ(model_.stare(),
              "Autorizat; tokenul de acces expira la 14.03.2027 10:00 si se reinnoieste singur.");

    // A code the authority does not take, and an address without one.
    prompter_.answerText("https://firma.ro/anaf?code=vechi");
    // Each failure below leaves the tokens from the first success stored.
    EXPECT_FALSE(model_.Autorizeaza());
    EXPECT_EQ(prompter_.messages().back(), "Autorizarea a fost refuzata de ANAF: invalid_grant.");
    prompter_.answerText("https://firma.ro/anaf?error=access_denied");
    EXPECT_FALSE(model_.Autorizeaza());
    EXPECT_EQ(prompter_.messages().back(),
              "Adresa primita nu contine codul de autorizare (code=...).");
    prompter_.cancelText();
    EXPECT_FALSE(model_.Autorizeaza());
    EXPECT_EQ(account().AccessToken, "acces-2");
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

// A localhost http address is listened on at its port and path, and the browser is opened only
// from the listening callback.
TEST_P(SpvAccountModelTest, AuthorisedOnThisComputerWhenTheRedirectIsHere) {
    fill("http://localhost:8123/callback");
    receiver_.outcome = {RedirectReceiver::Result::Received,
                         "/callback?code=" + std::string(FakeSpv::kCode)};
    ASSERT_TRUE(model_.Autorizeaza());
    ASSERT_TRUE(receiver_.asked);
    EXPECT_EQ(receiver_.asked->port, 8123);
    EXPECT_EQ(receiver_.asked->path, "/callback");
    // The browser went to the authority once the port listened, never before.
    EXPECT_FALSE(receiver_.openedBeforeListening);
    EXPECT_EQ(prompter_.opened().size(), 1u);
    EXPECT_EQ(account().AccessToken, "acces-2");
    EXPECT_TRUE(prompter_.allAnswersUsed());

    // Given up in the waiting window: nothing pasted, nothing kept.
    receiver_.outcome = {RedirectReceiver::Result::Cancelled, ""};
    EXPECT_FALSE(model_.Autorizeaza());
    EXPECT_EQ(account().AccessToken, "acces-2");

    // The port taken by another program: the browser goes anyway and the address is pasted.
    receiver_.outcome = {RedirectReceiver::Result::Paste, ""};
    prompter_.answerText("http://localhost:8123/callback?code=" + std::string(FakeSpv::kCode));
    ASSERT_TRUE(model_.Autorizeaza());
    // Three openings: the success, the cancelled wait and the paste, so the browser opens even
    // when the port is not listened on.
    EXPECT_EQ(prompter_.opened().size(), 3u);
    EXPECT_EQ(account().AccessToken, "acces-3");
}

TEST_P(SpvAccountModelTest, OnlyAnAddressOnThisComputerIsListenedOnAndOnlyForItsPath) {
    struct Case {
        const char* address;
        std::optional<LoopbackRedirect::Listen> listen;
    };
    const Case cases[] = {
        {"http://localhost:8123/callback", LoopbackRedirect::Listen{8123, "/callback"}},
        {"http://127.0.0.1:80/a/b?x=1", LoopbackRedirect::Listen{80, "/a/b"}},
        {"http://localhost:65535", LoopbackRedirect::Listen{65535, "/"}},
        {"https://localhost:8123/callback", std::nullopt},
        {"http://localhost/callback", std::nullopt},
        {"http://localhost:0/callback", std::nullopt},
        {"http://localhost:65536/callback", std::nullopt},
        {"http://localhost:81a/callback", std::nullopt},
        {"http://firma.ro:8123/callback", std::nullopt},
        {"http://localhost.firma.ro:80/", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto listen = LoopbackRedirect::of(c.address);
        ASSERT_EQ(listen.has_value(), c.listen.has_value()) << c.address;
        if (!listen) continue;
        EXPECT_EQ(listen->port, c.listen->port) << c.address;
        EXPECT_EQ(listen->path, c.listen->path) << c.address;
    }

    const char* kBrowser =
        "GET /callback?code=abc&state=1 HTTP/1.1\r\nHost: localhost:8123\r\n\r\n";
    // targetOf gives the whole target, query included, for a GET whose path equals the one
    // listened for, followed by an HTTP version and CRLF. It gives nothing for another path, a
    // POST or a missing CRLF or version.
    EXPECT_EQ(LoopbackRedirect::targetOf(kBrowser, "/callback"), "/callback?code=abc&state=1");
    EXPECT_EQ(LoopbackRedirect::targetOf("GET /callback HTTP/1.1\r\n", "/callback"), "/callback");
    for (const char* other :
         {"GET /favicon.ico HTTP/1.1\r\n\r\n", "POST /callback?code=abc HTTP/1.1\r\n\r\n",
          "GET /callbackx?code=abc HTTP/1.1\r\n\r\n", "GET /callback?code=abc HTTP/1.1",
          "GET /callback\r\n"}) {
        EXPECT_FALSE(LoopbackRedirect::targetOf(other, "/callback")) << other;
    }
    const std::string page = LoopbackRedirect::answer(true);
    EXPECT_TRUE(page.starts_with("HTTP/1.1 200 OK\r\n"));
    // The body starts after the blank line, and its byte count must match the Content-Length
    // header.
    const std::size_t body = page.find("\r\n\r\n") + 4;
    EXPECT_NE(page.find("Content-Length: " + std::to_string(page.size() - body) + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(LoopbackRedirect::answer(false).starts_with("HTTP/1.1 404 Not Found\r\n"));
}

// Instantiates this fixture's TEST_P tests; without it none of them would run.
QUORINT_ON_BOTH_ENGINES(SpvAccountModelTest);

}  // namespace
}  // namespace quorint::test

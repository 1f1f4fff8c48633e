/*
 * Checks HttpClient::get against a local test server that answers registered paths with chosen
 * statuses, bodies, redirects, delays and cut-off bodies. Each fixture pairs a fresh server with a
 * client whose limits are small, 600 ms for a whole request and 1000 bytes of body, so the timeout
 * and size cases run quickly. The ok, failure, status, body and errorBody fields of each response
 * are compared case by case, and a waiting hook set on the client is checked to run during slow
 * requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "LocalHttpServer.h"
#include "core/platform/HttpClient.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
  protected:
    LocalHttpServer server;
    // The total timeout of 600 ms, shorter than the connect timeout, is what cuts off the 1200 ms
    // answers.
    HttpClient http{
        HttpClient::Limits{.connectTimeout = 2000ms, .totalTimeout = 600ms, .maxBodyBytes = 1000}};
};

TEST_F(HttpClientTest, OnlyACompleteSuccessfulAnswerWithinTheLimitsIsKept) {
    server.answer("/ok", {.status = 200, .body = "4.9712$4.5520"});
    server.answer("/moved", {.status = 302, .body = "", .location = "/ok"});
    server.answer("/moved-away", {.status = 302, .body = "", .location = "file:///etc/hostname"});
    server.answer("/error", {.status = 500, .body = "4.9712$4.5520"});
    server.answer("/slow", {.status = 200, .body = "late", .delay = 1200ms});
    // 1001 bytes is one over the limit, while /limit sends exactly 1000 and must pass, so a body
    // of the limit's size is accepted.
    server.answer("/large", {.status = 200, .body = std::string(1001, '9')});
    server.answer("/limit", {.status = 200, .body = std::string(1000, '9')});
    // cutAfter makes the server stop partway through the 800-byte body, so the answer is
    // incomplete.
    server.answer("/cut", {.status = 200, .body = std::string(800, '9'), .cutAfter = 100});
    using Failure = HttpClient::Failure;
    struct Case {
        const char* path;
        bool ok;
        Failure failure;
        long status;
        std::string body;
        // What an error status sent along.
        std::string errorBody;
    };
    // An error status keeps its code and moves the body to errorBody, leaving body empty; a
    // timeout leaves status 0; /missing has no registered answer and comes back as 404.
    const Case cases[] = {
        {"ok", true, Failure::None, 200, "4.9712$4.5520", ""},
        {"moved", true, Failure::None, 200, "4.9712$4.5520", ""},
        // A redirect may not turn a web request into reading a local file.
        {"moved-away", false, Failure::NoConnection, 302, "", ""},
        {"error", false, Failure::Status, 500, "", "4.9712$4.5520"},
        {"missing", false, Failure::Status, 404, "", ""},
        {"slow", false, Failure::Timeout, 0, "", ""},
        {"large", false, Failure::Unreadable, 200, "", ""},
        {"cut", false, Failure::Unreadable, 200, "", ""},
        {"limit", true, Failure::None, 200, std::string(1000, '9'), ""},
    };
    for (const auto& c : cases) {
        const auto response = http.get(server.baseUrl() + c.path);
        EXPECT_EQ(response.ok, c.ok) << c.path;
        EXPECT_EQ(response.failure, c.failure) << c.path;
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
        EXPECT_EQ(response.errorBody, c.errorBody) << c.path;
        EXPECT_EQ(response.error.empty(), c.ok) << c.path << ": " << response.error;
    }
    // Every request the server saw, the redirected ones included, must carry the client's own
    // User-Agent.
    for (const auto& agent : server.userAgents()) EXPECT_TRUE(agent.starts_with("Quorint/"));
}

TEST_F(HttpClientTest, NoServerAndOtherSchemesFail) {
    // Port 1 on loopback has no listener; a file URL, an ftp URL and a string that is no URL are
    // all classed as NoConnection, just like the unreachable server.
    for (const char* url :
         {"http://127.0.0.1:1/", "file:///etc/hostname", "ftp://127.0.0.1/x", "not a url"}) {
        const auto response = http.get(url);
        EXPECT_FALSE(response.ok) << url;
        EXPECT_TRUE(response.body.empty()) << url;
        EXPECT_FALSE(response.error.empty()) << url;
        EXPECT_EQ(response.failure, HttpClient::Failure::NoConnection) << url;
    }
}

TEST_F(HttpClientTest, TheHookRunsWhileTheRequestWaits) {
    server.answer("/slow", {.status = 200, .body = "done", .delay = 300ms});
    server.answer("/slow-error", {.status = 503, .body = "busy", .delay = 100ms});
    server.answer("/too-slow", {.status = 200, .body = "late", .delay = 1200ms});
    int calls = 0;
    // The hook stays set for all three requests below.
    http.setWhileWaiting([&calls] { ++calls; });

    auto response = http.get(server.baseUrl() + "slow");
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.body, "done");
    // Steps of at most a few tens of milliseconds: a window stays responsive.
    EXPECT_GT(calls, 5);

    // An error status arriving after a delay still comes back with its code and errorBody while
    // the hook is set.
    response = http.get(server.baseUrl() + "slow-error");
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.errorBody, "busy");
    response = http.get(server.baseUrl() + "too-slow");
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.failure, HttpClient::Failure::Timeout);
    EXPECT_FALSE(response.error.empty());
}

}  // namespace
}  // namespace quorint::test

/*
 * Checks that a public address is taken from a web service's reply only when the body, with
 * surrounding whitespace trimmed, is an IPv4 or IPv6 address. Markup, an empty body, a bare
 * number, an error status or an empty URL all give 0.0.0.0.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "LocalHttpServer.h"
#include "core/mail/PublicAddress.h"

namespace quorint::test {
namespace {

TEST(PublicAddressTest, OnlyAnAddressIsTakenFromTheService) {
    LocalHttpServer service;
    const std::array<std::pair<const char*, const char*>, 5> cases{{
        {"  81.2.3.4\r\n", "81.2.3.4"},
        {"2a02:2f0e::1", "2a02:2f0e::1"},
        {"<b>81.2.3.4</b>", "0.0.0.0"},
        {"", "0.0.0.0"},
        {"8123", "0.0.0.0"},
    }};
    int n = 0;
    for (const auto& [body, address] : cases) {
        // Each case gets its own path, /ip1 to /ip5; substr(1) drops the slash because baseUrl()
        // is joined straight to a bare path, as with "down" below.
        const std::string path = "/ip" + std::to_string(++n);
        service.answer(path, {.status = 200, .body = body});
        EXPECT_EQ(PublicAddress(service.baseUrl() + path.substr(1), HttpClient()).fetch(), address)
            << body;
    }
    service.answer("/down", {.status = 500, .body = "81.2.3.4"});
    EXPECT_EQ(PublicAddress(service.baseUrl() + "down", HttpClient()).fetch(), "0.0.0.0");
    EXPECT_EQ(PublicAddress("", HttpClient()).fetch(), "0.0.0.0");
    // Five case requests plus the failing one make six, so the empty URL sent nothing.
    EXPECT_EQ(service.requests().size(), cases.size() + 1);
}

}  // namespace
}  // namespace quorint::test

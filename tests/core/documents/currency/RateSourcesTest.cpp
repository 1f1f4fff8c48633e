/*
 * Checks the two network rate sources and the settings that choose between them, against a local
 * HTTP server. BnrRateSource reads the bank's one-day feed for today and its ten-day feed for
 * yesterday. It compares dates with the publishing calendar to flag stale rates, and maps HTTP
 * failures, time-outs and bad bodies to distinct statuses. DollarRateSource reads a
 * dollar-separated reply from value.php with arg=azi or arg=ieri. A fixed clock in Bucharest time
 * makes each date decision repeatable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "BnrSample.h"
#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "TempDir.h"
#include "core/documents/currency/BnrRateSource.h"
#include "core/documents/currency/DollarRateSource.h"
#include "core/documents/currency/RateSources.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"

namespace quorint::test {
namespace {

using namespace std::chrono;
using Status = RateReply::Status;

// 14 December 2026 is a Monday; Bucharest is two hours ahead of UTC in December.
FixedClock inBucharest(unsigned dayOfMonth, hours hour, minutes minute = 0min) {
    // Taking off two hours turns Bucharest time into UTC: the 14th at 10:00 becomes 08:00 UTC.
    return FixedClock(sys_days{2026y / December / std::chrono::day{dayOfMonth}} + hour + minute -
                      2h);
}

// An immediate 200 answer carrying an XML body.
LocalHttpServer::Answer xml(std::string body) {
    return {.status = 200, .body = std::move(body), .contentType = "text/xml", .delay = 0ms};
}

// A plain-text answer with an optional status, used for the dollar service and for error pages.
LocalHttpServer::Answer text(std::string body, int status = 200) {
    return {.status = status, .body = std::move(body), .contentType = "text/plain", .delay = 0ms};
}

// Each test starts from a one-day feed in the new namespace and a ten-day feed in the old one, so
// both namespaces are read through the same source.
class RateSourcesTest : public ::testing::Test {
  protected:
    RateSourcesTest() {
        server.answer(
            "/nbrfxrates.xml",
            xml(BnrSample::feed(BnrSample::kNewNamespace, {{"2026-12-14", "4.9712", "4.5520"}})));
        // Newest first, as the bank writes it; Saturday and Sunday are not published.
        server.answer(
            "/nbrfxrates10days.xml",
            xml(BnrSample::feed(BnrSample::kOldNamespace, {{"2026-12-14", "4.9712", "4.5520"},
                                                           {"2026-12-12", "4.9700", "4.5500"},
                                                           {"2026-12-11", "4.9690", "4.5611"},
                                                           {"2026-12-10", "4.9650", "4.5700"}})));
    }

    LocalHttpServer server;
    // The total limit of 700 ms is below the 1500 ms delays used for "too slow", so those answers
    // time out. A body over 64 KiB is refused.
    HttpClient http{HttpClient::Limits{
        .connectTimeout = 2000ms, .totalTimeout = 700ms, .maxBodyBytes = 64 * 1024}};
};

// Today's list comes from the one-day feed. Yesterday's is the newest ten-day entry dated before
// the local day: the 14th and 13th give the 12th, the 12th gives the 11th, and the 15th gives the
// 14th. Amounts come back normalised, so 4.5520 reads as 4.552.
TEST_F(RateSourcesTest, BankFeedGivesEuroAndDollarOfTheDayAsked) {
    struct Case {
        RateDay day;
        int weekday;  // 14 December 2026 is a Monday
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {RateDay::Azi, 14, {"4.9712", "4.552"}},
        // Monday's "ieri" is the last day published before it, not Sunday.
        {RateDay::Ieri, 14, {"4.97", "4.55"}},
        {RateDay::Ieri, 13, {"4.97", "4.55"}},
        {RateDay::Ieri, 12, {"4.969", "4.5611"}},
        // Before the day's rates are out, "ieri" is still the day before today.
        {RateDay::Ieri, 15, {"4.9712", "4.552"}},
    };
    for (const auto& c : cases) {
        const FixedClock clock = inBucharest(static_cast<unsigned>(c.weekday), 10h);
        BnrRateSource source(http, server.baseUrl(), clock);
        const RateReply reply = source.fetch(c.day);
        EXPECT_EQ(reply.status, Status::Fetched) << c.weekday;
        EXPECT_EQ(reply.items, c.items) << c.weekday;
    }
    // The first case asked for today and the last for yesterday, so the request log starts with
    // the one-day feed and ends with the ten-day one.
    EXPECT_EQ(server.requests().front(), "/nbrfxrates.xml");
    EXPECT_EQ(server.requests().back(), "/nbrfxrates10days.xml");
}

TEST_F(RateSourcesTest, FailuresAreToldApartFromBeingOffline) {
    struct Case {
        const char* name;
        LocalHttpServer::Answer answer;
        Status status;
        long httpStatus;
    };
    // Only HTTP error answers carry their status code; the other failures report 0. The 500
    // answer's body is a valid dollar reply, yet it is still an error. A feed whose euro rate is
    // empty is unreadable even though its dollar rate is fine.
    const Case cases[] = {
        {"server error", text("4.9712$4.5520", 500), Status::ServerError, 500},
        {"busy", text("", 503), Status::ServerError, 503},
        {"not found", text("", 404), Status::ServerError, 404},
        {"too slow",
         {.status = 200, .body = "", .contentType = "text/xml", .delay = 1500ms},
         Status::Timeout,
         0},
        {"too large", xml(std::string(65 * 1024, ' ')), Status::Unreadable, 0},
        {"empty", xml(""), Status::Unreadable, 0},
        {"not xml", xml("<html><body>Maintenance</body>"), Status::Unreadable, 0},
        {"no euro", xml(BnrSample::feed(BnrSample::kNewNamespace, {{"2026-12-14", "", "4.55"}})),
         Status::Unreadable, 0},
        {"no day", xml(BnrSample::feed(BnrSample::kNewNamespace, {})), Status::Unreadable, 0},
    };
    const FixedClock clock = inBucharest(14, 10h);
    for (const auto& c : cases) {
        server.answer("/nbrfxrates.xml", c.answer);
        BnrRateSource source(http, server.baseUrl(), clock);
        const RateReply reply = source.fetch(RateDay::Azi);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.name;
        EXPECT_TRUE(reply.items.empty()) << c.name;
    }
    // A feed holding only today has no "ieri".
    server.answer("/nbrfxrates10days.xml",
                  xml(BnrSample::feed(BnrSample::kNewNamespace, {{"2026-12-14", "4.9", "4.5"}})));
    BnrRateSource source(http, server.baseUrl(), clock);
    EXPECT_EQ(source.fetch(RateDay::Ieri).status, Status::Unreadable);
    // Nobody listening.
    BnrRateSource nowhere(http, "http://127.0.0.1:1/", clock);
    EXPECT_EQ(nowhere.fetch(RateDay::Azi).status, Status::NoConnection);
}

// For today, the feed's newest date must reach the last publishing day at that moment. From 13:30
// on Monday that is the 14th, so the 11th turns stale. On 1 December, a holiday, it is 27
// November, so the 26th is stale. For yesterday, the needed date is the publishing day before the
// local date: the 14th on Tuesday and the 11th on Monday.
TEST_F(RateSourcesTest, RatesOlderThanTheLastPublishingDayAreStale) {
    struct Case {
        const char* name;
        FixedClock clock;
        RateDay day;
        // The newest day of the feed; the one-day feed holds it alone, the ten-day feed holds
        // it and the day before.
        year_month_day newest;
        Status status;
    };
    const Case cases[] = {
        {"Monday before publication", inBucharest(14, 13h, 29min), RateDay::Azi,
         2026y / December / 11, Status::Fetched},
        {"Monday after publication", inBucharest(14, 13h, 30min), RateDay::Azi,
         2026y / December / 11, Status::Stale},
        {"Monday's rate on Monday", inBucharest(14, 16h), RateDay::Azi, 2026y / December / 14,
         Status::Fetched},
        {"Friday's rate on Sunday", inBucharest(13, 16h), RateDay::Azi, 2026y / December / 11,
         Status::Fetched},
        {"Thursday's rate on Sunday", inBucharest(13, 16h), RateDay::Azi, 2026y / December / 10,
         Status::Stale},
        {"Thursday's rate over the holidays", inBucharest(1, 16h), RateDay::Azi,
         2026y / November / 26, Status::Stale},
        {"Friday's rate over the holidays", inBucharest(2, 9h), RateDay::Azi, 2026y / November / 27,
         Status::Fetched},
        {"yesterday on Tuesday", inBucharest(15, 9h), RateDay::Ieri, 2026y / December / 14,
         Status::Fetched},
        {"Friday as yesterday on Tuesday", inBucharest(15, 9h), RateDay::Ieri,
         2026y / December / 11, Status::Stale},
        {"Friday as yesterday on Monday", inBucharest(14, 16h), RateDay::Ieri,
         2026y / December / 11, Status::Fetched},
    };
    for (const Case& c : cases) {
        const std::string newest = LocalDate::iso(c.newest);
        // The second ten-day entry is simply the calendar day before the newest, which may be a
        // weekend. Only the newest entry is ever expected back.
        const std::string before = LocalDate::iso(year_month_day{sys_days{c.newest} - days{1}});
        server.answer("/nbrfxrates.xml", xml(BnrSample::feed(BnrSample::kNewNamespace,
                                                             {{newest.c_str(), "5.1", "4.4"}})));
        server.answer(
            "/nbrfxrates10days.xml",
            xml(BnrSample::feed(BnrSample::kNewNamespace,
                                {{newest.c_str(), "5.1", "4.4"}, {before.c_str(), "5.0", "4.3"}})));
        BnrRateSource source(http, server.baseUrl(), c.clock);
        const RateReply reply = source.fetch(c.day);
        EXPECT_EQ(reply.status, c.status) << c.name;
        // A stale reply names the newest date it found and carries no rates.
        if (c.status == Status::Stale) {
            EXPECT_EQ(reply.date, c.newest) << c.name;
            EXPECT_TRUE(reply.items.empty()) << c.name;
        } else {
            // In both branches the items are the newest entry's figures, so the older entry is
            // never chosen.
            EXPECT_EQ(reply.items, (std::vector<std::string>{"5.1", "4.4"})) << c.name;
        }
    }
}

TEST_F(RateSourcesTest, DollarServiceSplitsItsAnswer) {
    struct Case {
        const char* body;
        Status status;
        std::vector<std::string> items;
    };
    // The reply is split on '$', and spaces and line endings are trimmed. Fields after the first
    // two, such as a date, are kept as they are. Fewer than two numbers, a word, a negative or a
    // comma decimal makes the reply unreadable. Figures are not normalised, so 4.5520 keeps its
    // zero.
    const Case cases[] = {
        {"4.9712$4.5520", Status::Fetched, {"4.9712", "4.5520"}},
        {"4.9712$4.5520$2026-12-14\r\n", Status::Fetched, {"4.9712", "4.5520", "2026-12-14"}},
        {" 4.9712 $ 4.5520\n", Status::Fetched, {"4.9712", "4.5520"}},
        {"4.9712", Status::Unreadable, {}},
        {"", Status::Unreadable, {}},
        {"eroare$4.5520", Status::Unreadable, {}},
        {"4.9712$-4.5520", Status::Unreadable, {}},
        {"4,9712$4,5520", Status::Unreadable, {}},
        {"<html>Not here</html>", Status::Unreadable, {}},
    };
    for (const auto& c : cases) {
        server.answer("/Preluare_curs_BNR/value.php?arg=ieri", text(c.body));
        // The base may come with or without its closing slash.
        std::string base = server.baseUrl();
        // The server's base ends in a slash, so dropping it tests the source adding one itself.
        base.pop_back();
        DollarRateSource source(http, base);
        const RateReply reply = source.fetch(RateDay::Ieri);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.items, c.items) << c.body;
    }
    server.answer("/Preluare_curs_BNR/value.php?arg=azi", text("5$4"));
    DollarRateSource source(http, server.baseUrl());
    EXPECT_EQ(source.fetch(RateDay::Azi).items, (std::vector<std::string>{"5", "4"}));
    // The same source object is reused, so the new answers show that each fetch requests the
    // service afresh.
    server.answer("/Preluare_curs_BNR/value.php?arg=azi", text("5$4", 503));
    EXPECT_EQ(source.fetch(RateDay::Azi).status, Status::ServerError);
    server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                  {.status = 200, .body = "5$4", .contentType = "text/plain", .delay = 1500ms});
    EXPECT_EQ(source.fetch(RateDay::Azi).status, Status::Timeout);
    DollarRateSource nowhere(http, "http://127.0.0.1:1/");
    EXPECT_EQ(nowhere.fetch(RateDay::Azi).status, Status::NoConnection);
}

// "dollar" selects the dollar service. "bnr" and an empty value both select the bank feed. Either
// source takes its base from RatesUrl.
TEST_F(RateSourcesTest, SettingsChooseTheSource) {
    server.answer("/Preluare_curs_BNR/value.php?arg=azi", text("1.5$2.5"));
    struct Case {
        const char* source;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"dollar", {"1.5", "2.5"}},
        {"bnr", {"4.9712", "4.552"}},
        {"", {"4.9712", "4.552"}},
    };
    const FixedClock clock = inBucharest(14, 10h);
    for (const auto& c : cases) {
        // A fresh directory per case, so no earlier value of RatesSource leaks into the next one.
        TempDir dir;
        IniFile::INIwrite(dir.path() / "config.ini", ProgramSettings::kSection, "RatesSource",
                          c.source);
        IniFile::INIwrite(dir.path() / "config.ini", ProgramSettings::kSection, "RatesUrl",
                          server.baseUrl());
        const auto source =
            RateSources::fromSettings(ProgramSettings(dir.path() / "config.ini"), http, clock);
        EXPECT_EQ(source->fetch(RateDay::Azi).items, c.items) << c.source;
    }
}

}  // namespace
}  // namespace quorint::test

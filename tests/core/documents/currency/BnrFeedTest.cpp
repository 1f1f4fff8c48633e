/*
 * Checks BnrFeed::parse, which turns the bank's XML feed into a list of dated cubes, each mapping
 * currency codes to amounts. Feeds come from BnrSample or from recorded files of the bank itself.
 * The tests pin down three outcomes: a feed is read whole, or rejected whole when its structure or
 * a date is wrong, while a single unreadable rate or multiplier drops only that currency.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BnrSample.h"
#include "TestPaths.h"
#include "core/documents/currency/BnrFeed.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

using namespace std::chrono;

// The namespace URI is not checked: even "urn:other" parses. Cubes keep the order of the feed.
TEST(BnrFeedTest, ReadsEveryDayInEitherNamespace) {
    for (const char* ns : {BnrSample::kOldNamespace, BnrSample::kNewNamespace, "urn:other"}) {
        const auto cubes = BnrFeed::parse(BnrSample::feed(
            ns, {{"2026-12-11", "4.9712", "4.5520"}, {"2026-12-10", "4.9701", "4.5611"}}));
        ASSERT_TRUE(cubes.has_value()) << ns;
        ASSERT_EQ(cubes->size(), 2u) << ns;
        EXPECT_EQ((*cubes)[0].date, year_month_day(2026y / December / 11));
        EXPECT_EQ((*cubes)[0].rates.at("EUR"), Amount::parse("4.9712"));
        EXPECT_EQ((*cubes)[0].rates.at("USD"), Amount::parse("4.5520"));
        EXPECT_EQ((*cubes)[1].date, year_month_day(2026y / December / 10));
        EXPECT_EQ((*cubes)[1].rates.at("USD"), Amount::parse("4.5611"));
        // Forints are published per hundred.
        EXPECT_EQ((*cubes)[0].rates.at("HUF"), Amount::parse("0.012151"));
    }
}

// Every case must yield no result at all, rather than a partial list. The cases include an empty
// text, the dollar service's reply, an HTML error page, a half feed, a non-ISO date, an impossible
// date, a wrong root element and a cube without its date.
TEST(BnrFeedTest, KeepsNothingOfAFeedItCannotRead) {
    const std::string good =
        BnrSample::feed(BnrSample::kNewNamespace, {{"2026-12-11", "4.9712", "4.5520"}});
    // Each "from" must occur in the good feed; otherwise find returns npos and
    // std::string::replace throws std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string cases[] = {
        "",
        "4.9712$4.5520",
        "<html><body>Service unavailable</body></html>",
        good.substr(0, good.size() / 2),
        replaced("2026-12-11\">", "11.12.2026\">"),
        replaced("2026-12-11\">", "2026-02-30\">"),
        replaced("DataSet xmlns", "Other xmlns"),
        replaced("<Cube date=\"2026-12-11\">", "<Cube>"),
    };
    for (const auto& text : cases) EXPECT_FALSE(BnrFeed::parse(text).has_value()) << text;
}

// A bad EUR figure removes only EUR from the day, and USD on the same day stays. Zero, negative
// and comma-decimal figures all count as unreadable.
TEST(BnrFeedTest, LeavesOutRatesThatCannotBeRead) {
    const std::string cases[] = {"", "abc", "-4.9712", "0", "4,9712"};
    for (const auto& figure : cases) {
        const auto cubes = BnrFeed::parse(
            BnrSample::feed(BnrSample::kNewNamespace, {{"2026-12-11", figure.c_str(), "4.5520"}}));
        ASSERT_TRUE(cubes.has_value()) << figure;
        EXPECT_EQ((*cubes)[0].rates.count("EUR"), 0u) << figure;
        EXPECT_EQ((*cubes)[0].rates.at("USD"), Amount::parse("4.5520"));
    }
    for (const char* multiplier : {"0", "-1", "x", "1.5"}) {
        std::string text =
            BnrSample::feed(BnrSample::kNewNamespace, {{"2026-12-11", "4.9712", "4.5520"}});
        // The length 16 is that of multiplier="100" in the sample, so only the attribute's value
        // changes.
        text.replace(text.find("multiplier=\"100\""), 16,
                     std::string("multiplier=\"") + multiplier + "\"");
        const auto cubes = BnrFeed::parse(text);
        ASSERT_TRUE(cubes.has_value());
        EXPECT_EQ((*cubes)[0].rates.count("HUF"), 0u) << multiplier;
    }
}

// The recorded feeds of the bank itself, before and after its change of namespace.
TEST(BnrFeedTest, ReadsTheBanksRecordedFeeds) {
    const std::filesystem::path folder = TestPaths::source() / ".." / "shared" / "efactura" / "bnr";
    // The recorded feeds live beside the source tree; without them the test is skipped rather than
    // failed.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no recorded feeds in " << folder;
    struct Case {
        const char* file;
        const char* eur;
        const char* usd;
    };
    const Case cases[] = {
        {"nbrfxrates-2024-12-13-http-ns.xml", "4.9732", "4.7413"},
        {"nbrfxrates-2026-07-31-http-ns.xml", "5.2473", "4.5595"},
        {"nbrfxrates-2026-07-31-https-ns.xml", "5.2473", "4.5595"},
        {"nbrfxrates-2026-08-05-https-ns.xml", "5.2489", "4.548"},
    };
    for (const auto& c : cases) {
        std::ifstream in(folder / c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        // Opened in binary mode, the file is read byte for byte into the string, so the parser
        // sees the exact recorded encoding and line endings.
        const std::string xml{std::istreambuf_iterator<char>(in), {}};
        const auto cubes = BnrFeed::parse(xml);
        ASSERT_TRUE(cubes.has_value()) << c.file;
        ASSERT_EQ(cubes->size(), 1u) << c.file;
        // Rates are compared through AmountText::plain, as text, so the expected strings must
        // match that formatting.
        EXPECT_EQ(AmountText::plain(cubes->front().rates.at("EUR")), c.eur) << c.file;
        EXPECT_EQ(AmountText::plain(cubes->front().rates.at("USD")), c.usd) << c.file;
    }
}

}  // namespace
}  // namespace quorint::test

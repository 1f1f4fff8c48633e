/*
 * Checks ExchangeRates, which holds the last fetched list of rates from a RateSource and derives
 * the rate to use. The effective rate is the source rate raised by a percentage from the settings,
 * rounded to four decimals. PreiaCurs reads the options, fetches yesterday's or today's list,
 * stores or clears it, and tells the user about any failure except being offline. A scripted
 * source and prompter record which days were asked for and which messages were shown.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ScriptedPrompter.h"
#include "ScriptedRateSource.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/RateOptions.h"

namespace quorint::test {
namespace {

// The effective rate is rate × (1 + percentage / 100), written with four decimals. An empty or
// unreadable percentage adds nothing, and an empty rate counts as zero. The trailing half in
// 4.97125 rounds up to 4.9713.
TEST(ExchangeRatesTest, PercentageRaisesTheRate) {
    struct Case {
        const char* rate;
        const char* percentage;
        const char* effective;
    };
    const Case cases[] = {
        {"4.9712", "1", "5.0209"},  // 5.020912
        {"4.5520", "1", "4.5975"},  // 4.59752
        {"4.9712", "", "4.9712"},    {"4.9712", "abc", "4.9712"},
        {"4.9712", "0.5", "4.9961"},  // 4.996056
        {"4.9712", "-2", "4.8718"},   // 4.871776
        {"4.55", "", "4.5500"},      {"4.97125", "", "4.9713"},
        {"", "1", "0.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExchangeRates::effective(c.rate, c.percentage), c.effective)
            << c.rate << " + " << c.percentage << "%";
    }
}

// With the option false, PreiaCurs asks for yesterday, so only the direct fetch(RateDay::Azi) asks
// for today. That accounts for the recorded days Ieri, Ieri, Azi, Ieri.
TEST(ExchangeRatesTest, EachFetchReplacesTheListAndAFailureEmptiesIt) {
    ScriptedRateSource source;
    source.rates("4.9712", "4.5520");
    source.reply(RateReply::Status::NoConnection);
    source.rates("5", "4");
    source.reply(RateReply::Status::Unreadable);
    ExchangeRates rates(source);
    ScriptedPrompter prompter;
    const RateOptionsReader reader = [] {
        return RateOptions{.OptionCursValutarIeriAzi = false, .ProcentAdaugatLaCurs = "1"};
    };

    auto fetched = rates.PreiaCurs(ExchangeRates::kUsd, reader, prompter);
    EXPECT_EQ(fetched.status, RateReply::Status::Fetched);
    EXPECT_EQ(fetched.rate, "4.5975");
    // effectiveRate reads euro from the list that the dollar fetch stored, applying the given
    // percentage: 4.9712 × 1.01 gives 5.0209.
    EXPECT_EQ(rates.effectiveRate(ExchangeRates::kEur, "1"), "5.0209");

    fetched = rates.PreiaCurs(ExchangeRates::kEur, reader, prompter);
    EXPECT_EQ(fetched.status, RateReply::Status::NoConnection);
    EXPECT_EQ(fetched.rate, "");
    EXPECT_TRUE(rates.items().empty());
    EXPECT_TRUE(prompter.shown().empty());

    EXPECT_EQ(rates.fetch(RateDay::Azi), RateReply::Status::Fetched);
    // A direct fetch stores the source's figures verbatim, with no percentage applied.
    EXPECT_EQ(rates.items(), (std::vector<std::string>{"5", "4"}));

    fetched = rates.PreiaCurs(ExchangeRates::kEur, reader, prompter);
    EXPECT_EQ(fetched.status, RateReply::Status::Unreadable);
    EXPECT_EQ(fetched.rate, "");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{ExchangeRates::kUnreadableMessage});
    EXPECT_EQ(source.days(),
              (std::vector<RateDay>{RateDay::Ieri, RateDay::Ieri, RateDay::Azi, RateDay::Ieri}));
}

// The first PreiaCurs consumes the scripted rates, and default options add nothing, so it yields
// the plain 4.9712. The second meets the failure, which must empty the list and return an empty
// rate. Each message is a warning titled "Curs valutar". A stale reply's date is written as
// day.month.year.
TEST(ExchangeRatesTest, EachFailureButBeingOfflineIsToldInItsOwnWords) {
    using Status = RateReply::Status;
    using namespace std::chrono;
    struct Case {
        RateReply reply;
        // Empty: nothing shown.
        std::string message;
    };
    const Case cases[] = {
        {{.status = Status::Timeout},
         "Serverul cursului BNR nu a raspuns in timp util ! Introduceti cursul valutar."},
        {{.status = Status::ServerError, .httpStatus = 503},
         "Serverul cursului BNR a raspuns cu eroarea HTTP 503 ! Introduceti cursul valutar."},
        {{.status = Status::Stale, .date = 2026y / December / 11},
         "Cursul BNR primit este din data 11.12.2026 si nu este cel curent ! Introduceti cursul "
         "valutar."},
        {{.status = Status::Unreadable}, ExchangeRates::kUnreadableMessage},
        {{.status = Status::NoConnection}, ""},
    };
    for (const Case& c : cases) {
        ScriptedRateSource source;
        source.rates("4.9712", "4.5520");
        source.reply(c.reply);
        ExchangeRates rates(source);
        ScriptedPrompter prompter;
        const RateOptionsReader reader = [] { return RateOptions{}; };
        ASSERT_EQ(rates.PreiaCurs(ExchangeRates::kEur, reader, prompter).rate, "4.9712");
        const auto fetched = rates.PreiaCurs(ExchangeRates::kEur, reader, prompter);
        EXPECT_EQ(fetched.status, c.reply.status) << c.message;
        EXPECT_EQ(fetched.rate, "") << c.message;
        EXPECT_TRUE(rates.items().empty()) << c.message;
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.shown().empty());
            continue;
        }
        ASSERT_EQ(prompter.shown().size(), 1u) << c.message;
        EXPECT_EQ(prompter.shown().front().text, c.message);
        EXPECT_EQ(prompter.shown().front().title, "Curs valutar");
        EXPECT_EQ(prompter.shown().front().icon, MessageIcon::Warning);
    }
}

// Settings that cannot be read are the defaults: today's rate, nothing added.
TEST(ExchangeRatesTest, UnreadableSettingsFetchTodaysPlainRate) {
    // The reader throws, yet PreiaCurs still fetches today's rate and returns it unraised, so the
    // exception does not escape.
    ScriptedRateSource source;
    source.rates("4.9712", "4.5520");
    ExchangeRates rates(source);
    ScriptedPrompter prompter;
    const auto fetched = rates.PreiaCurs(
        ExchangeRates::kEur,
        []() -> RateOptions { throw std::runtime_error("file is not a database"); }, prompter);
    EXPECT_EQ(fetched.rate, "4.9712");
    EXPECT_EQ(source.days(), std::vector<RateDay>{RateDay::Azi});
}

}  // namespace
}  // namespace quorint::test

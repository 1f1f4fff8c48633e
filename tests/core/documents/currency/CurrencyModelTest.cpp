/*
 * Checks CurrencyModel, which backs the currency choice on an invoice form. The model fetches and
 * shows the rate for a foreign currency through ExchangeRates, and hides it for lei. It relabels
 * the price and total captions, remembers the choice in Main/FacturaIn of the settings file, and
 * reports fetch problems through a prompter. The fixture wires a scripted rate source, a temporary
 * settings file and options read through a lambda. A test can therefore change the options between
 * calls and see each fetch use the new values.
 */
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "ScriptedRateSource.h"
#include "TempDir.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/foundation/settings/IniFile.h"

namespace quorint::test {
namespace {

// The source replays scripted replies one per fetch: rates first, then any queued failure statuses
// in order.
class CurrencyModelTest : public ::testing::Test {
  protected:
    std::string kept() const { return IniFile::INIread(settings, "Main", "FacturaIn"); }

    TempDir dir;
    std::filesystem::path settings = dir.path() / "RO100.ini";
    ScriptedRateSource source;
    ExchangeRates rates{source};
    // A one-percent increase turns 4.9712 into 5.0209 and 4.5520 into 4.5975, the figures the
    // tests expect.
    RateOptions options{.OptionCursValutarIeriAzi = true, .ProcentAdaugatLaCurs = "1"};
    ScriptedPrompter prompter;
    CurrencyModel model{rates, settings, [this] { return options; }, prompter};
};

// Choosing lei shows no rate and enables the converter with its tip. Choosing euro or dollar shows
// the raised rate and disables the converter. The four total captions always end in the code of
// the chosen currency.
TEST_F(CurrencyModelTest, EachCurrencyShowsItsRateAndLabels) {
    source.rates("4.9712", "4.5520");
    struct Case {
        const char* caption;
        const char* code;
        const char* rate;
        bool rateVisible;
    };
    const Case cases[] = {
        {"EURO", "EUR", "5.0209", true},
        {"USD", "USD", "4.5975", true},
        {"RON (Leu)", "RON", "", false},
        {"EURO", "EUR", "5.0209", true},
    };
    for (const auto& c : cases) {
        model.cboSelectieValuta_Click(c.caption);
        EXPECT_EQ(model.Moneda(), c.code);
        EXPECT_EQ(model.txtCursValutar(), c.rate) << c.caption;
        EXPECT_EQ(model.rateVisible(), c.rateVisible) << c.caption;
        EXPECT_EQ(model.converterEnabled(), !c.rateVisible) << c.caption;
        EXPECT_EQ(model.converterTip(), c.rateVisible ? "" : " Exchange ! ") << c.caption;
        EXPECT_EQ(model.priceLabel(), std::string("Pret unitar (") + c.code + ")");
        EXPECT_EQ(model.totalValueLabel(), std::string("Total valoare fara TVA (") + c.code + ")");
        EXPECT_EQ(model.totalVatLabel(), std::string("Total TVA (") + c.code + ")");
        EXPECT_EQ(model.grandTotalLabel(), std::string("TOTAL GENERAL (") + c.code + ")");
        EXPECT_EQ(kept(), c.caption);
    }
    // Lei need no rate: going back to euro fetched again.
    EXPECT_EQ(source.days().size(), 3u);
    EXPECT_TRUE(prompter.shown().empty());
}

// The options lambda is called at each fetch. The first fetch, made while the option was true,
// asked for today's rate with nothing added. The second, made after the options changed to false
// and an unreadable percentage, asked for yesterday's rate. It also overwrote the typed 5.1 with
// the plain 4.9712, since an unreadable percentage adds nothing.
TEST_F(CurrencyModelTest, SettingsAreReadAtEveryFetch) {
    source.rates("4.9712", "4.5520");
    options.ProcentAdaugatLaCurs = "";
    model.cboSelectieValuta_Click("EURO");
    EXPECT_EQ(model.txtCursValutar(), "4.9712");

    options = {.OptionCursValutarIeriAzi = false, .ProcentAdaugatLaCurs = "abc"};
    model.setTxtCursValutar("5.1");
    model.PreluareCurs();
    EXPECT_EQ(model.txtCursValutar(), "4.9712");
    EXPECT_EQ(source.days(), (std::vector<RateDay>{RateDay::Azi, RateDay::Ieri}));
}

// The scripted replies are consumed in order: the dollar choice gets the rates, the first
// PreluareCurs gets Unreadable, and the euro choice gets NoConnection.
TEST_F(CurrencyModelTest, OfflineEmptiesTheRateAndABadAnswerKeepsIt) {
    source.rates("4.9712", "4.5520");
    source.reply(RateReply::Status::Unreadable);
    source.reply(RateReply::Status::NoConnection);
    model.cboSelectieValuta_Click("USD");
    ASSERT_EQ(model.txtCursValutar(), "4.5975");

    model.PreluareCurs();
    EXPECT_EQ(model.txtCursValutar(), "4.5975");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{ExchangeRates::kUnreadableMessage});

    // Offline, the rate box is emptied and the user told where to type the rate.
    model.setTxtCursValutar("4.6000");
    model.cboSelectieValuta_Click("EURO");
    EXPECT_EQ(model.txtCursValutar(), "");
    EXPECT_TRUE(model.rateVisible());
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages().back(), CurrencyModel::kOfflineMessage);
    EXPECT_EQ(prompter.shown().back().title, "Curs valutar");
    // Registration now asks for the rate, until one is typed.
    EXPECT_TRUE(model.lipsaCurs());
    model.setTxtCursValutar("4.97");
    EXPECT_FALSE(model.lipsaCurs());
    model.setTxtCursValutar("");
    model.cboSelectieValuta_Click("RON (Leu)");
    EXPECT_FALSE(model.lipsaCurs());
}

// The service was reached, or the rates came, but they cannot be used: the user is told why and
// the rate stays as it was, where being offline empties it.
TEST_F(CurrencyModelTest, AFailingServiceOrAnOldRateKeepsTheRateAndSaysWhy) {
    using namespace std::chrono;
    // Each case builds a fresh source and ExchangeRates, so the scripted order restarts with the
    // rates followed by the single failure. The shared prompter is cleared, so each case's message
    // count starts from zero.
    const RateReply cases[] = {
        {.status = RateReply::Status::Timeout},
        {.status = RateReply::Status::ServerError, .httpStatus = 502},
        {.status = RateReply::Status::Stale, .date = 2026y / December / 10},
    };
    for (const RateReply& reply : cases) {
        ScriptedRateSource failing;
        failing.rates("4.9712", "4.5520");
        failing.reply(reply);
        ExchangeRates fetched(failing);
        prompter.clear();
        CurrencyModel euro(
            fetched, settings, [this] { return options; }, prompter);
        euro.cboSelectieValuta_Click("EURO");
        ASSERT_EQ(euro.txtCursValutar(), "5.0209");
        euro.PreluareCurs();
        EXPECT_EQ(euro.txtCursValutar(), "5.0209");
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages().front(), fetched.problem());
    }
}

// Only an exact caption restores a choice. An empty value, a bare code or a lower-case caption
// falls back to lei.
TEST_F(CurrencyModelTest, TheLastChoiceIsKeptForTheNextDocument) {
    struct Case {
        const char* stored;
        const char* caption;
    };
    const Case cases[] = {
        {"EURO", "EURO"},  {"USD", "USD"},       {"RON (Leu)", "RON (Leu)"},
        {"", "RON (Leu)"}, {"EUR", "RON (Leu)"}, {"euro", "RON (Leu)"},
    };
    for (const auto& c : cases) {
        IniFile::INIwrite(settings, "Main", "FacturaIn", c.stored);
        EXPECT_EQ(CurrencyModel::lastCaption(settings), c.caption) << c.stored;
    }
    // The click handler takes captions only, so a currency code throws instead of falling back.
    EXPECT_THROW(model.cboSelectieValuta_Click("EUR"), std::invalid_argument);
}

// A stored document's currency comes with the rate it was written at: shown, kept and
// relabelled as a choice is, and never fetched, so that it needs no network.
TEST_F(CurrencyModelTest, AStoredCurrencyComesWithItsOwnRate) {
    // The stored rate is shown exactly as given, with no reformatting and no percentage added, so
    // "4.5" stays "4.5". For lei it is dropped and the box stays empty. The empty day list proves
    // that nothing was fetched.
    source.rates("4.9712", "4.5520");
    struct Case {
        const char* caption;
        const char* rate;
        const char* shown;
    };
    for (const Case& c : {Case{"EURO", "4.5", "4.5"}, Case{"USD", "4.1000", "4.1000"},
                          Case{"RON (Leu)", "4.5", ""}}) {
        model.takeStoredCurrency(c.caption, c.rate);
        EXPECT_EQ(model.caption(), c.caption);
        EXPECT_EQ(model.txtCursValutar(), c.shown) << c.caption;
        EXPECT_EQ(model.rateVisible(), std::string(c.shown) != "") << c.caption;
        EXPECT_EQ(kept(), c.caption);
    }
    EXPECT_TRUE(source.days().empty());
    EXPECT_THROW(model.takeStoredCurrency("EUR", "4.5"), std::invalid_argument);
}

// Captions come in the order lei, euro, dollar, and an unknown code maps back to the lei caption.
TEST(CurrenciesTest, CodesAndCaptionsMapBothWays) {
    EXPECT_EQ(Currencies::captions(), (std::vector<std::string>{"RON (Leu)", "EURO", "USD"}));
    for (const auto& caption : Currencies::captions()) {
        EXPECT_EQ(Currencies::caption(Currencies::code(caption)), caption);
    }
    EXPECT_EQ(Currencies::code("RON (Leu)"), "RON");
    EXPECT_EQ(Currencies::code("EURO"), "EUR");
    EXPECT_EQ(Currencies::caption("GBP"), "RON (Leu)");
}

}  // namespace
}  // namespace quorint::test

/*
 * Checks PreluareCursBnrModel, the converter form that turns a price in euro or dollars into lei.
 * On load it restores the currency kept in Main/Valuta, fetches its rate and captions the form
 * with the clock's date. Every change of price or rate recomputes the result, formatted by the
 * value pattern. The result also goes, without trailing zeros, to a callback that fills the
 * invoice's entry row. Offline the rate is emptied and the caption says so; any other failed fetch
 * keeps the rate and reports through the prompter.
 */
#include <gtest/gtest.h>

#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "ScriptedRateSource.h"
#include "TempDir.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/foundation/settings/IniFile.h"

namespace quorint::test {
namespace {

class PreluareCursBnrModelTest : public ::testing::Test {
  protected:
    // The pattern sets the result's decimals, and the callback records each price sent to the
    // entry row.
    PreluareCursBnrModel makeModel(std::string pattern = "0.00") {
        return PreluareCursBnrModel(
            rates, settings, [this] { return options; }, std::move(pattern), clock, prompter,
            [this](const std::string& price) { entryRowPrices.push_back(price); });
    }

    TempDir dir;
    std::filesystem::path settings = dir.path() / "RO100.ini";
    ScriptedRateSource source;
    ExchangeRates rates{source};
    RateOptions options{.OptionCursValutarIeriAzi = true, .ProcentAdaugatLaCurs = ""};
    // The fixed clock shows 14 December 2026 at 10:30, the date that appears in the caption.
    FixedClock clock{2026, 12, 14, 10, 30, 0};
    ScriptedPrompter prompter;
    std::vector<std::string> entryRowPrices;
};

// With nothing kept, the form starts on euro and writes that choice back. The focus hint is given
// once only. 10 × 4.9712 = 49.712 is shown as 49.71. The entry row got 0 while the price was still
// empty, then 49.71 once. "10." and "10.0" leave the row alone because the product is the same.
TEST_F(PreluareCursBnrModelTest, ForeignPriceTimesRateGoesToTheEntryRow) {
    source.rates("4.9712", "4.5520");
    auto model = makeModel();
    model.Form_Load();

    EXPECT_EQ(model.currency(), "EURO");
    EXPECT_EQ(IniFile::INIread(settings, "Main", "Valuta"), "EURO");
    EXPECT_EQ(model.txtCurs(), "4.9712");
    EXPECT_EQ(model.rateLabel(), "Curs EURO :");
    EXPECT_EQ(model.caption(), "Cursul EURO (BNR) pentru data 14.12.2026 este: 4.9712 lei");
    EXPECT_EQ(model.priceLabel(), "Introduceti pretul unitar in EURO :");
    EXPECT_TRUE(model.takeFocusToForeignPrice());
    EXPECT_FALSE(model.takeFocusToForeignPrice());

    model.setTxtPretValuta("10");
    EXPECT_EQ(model.txtRezultat(), "49.71");
    model.setTxtPretValuta("10.");
    model.setTxtPretValuta("10.0");
    EXPECT_EQ(entryRowPrices, (std::vector<std::string>{"0", "49.71"}));

    model.setTxtCurs("5");
    EXPECT_EQ(model.txtRezultat(), "50.00");
    // The shown 50.00 reaches the entry row as 50, without its trailing zeros.
    EXPECT_EQ(entryRowPrices.back(), "50");
}

TEST_F(PreluareCursBnrModelTest, ResultFollowsTheValuePattern) {
    struct Case {
        const char* pattern;
        const char* rate;
        const char* price;
        const char* result;
        const char* entryRow;
    };
    // A pattern of "0" rounds 49.712 to 50. An empty price or rate shows the pattern's zero and
    // sends 0. 3.333 × 4.5975 = 15.3234675 gives 15.32.
    const Case cases[] = {
        {"0.00", "4.9712", "10", "49.71", "49.71"},
        {"0.000", "4.9712", "10", "49.712", "49.712"},
        {"0", "4.9712", "10", "50", "50"},
        {"0.00", "4.9712", "", "0.00", "0"},
        {"0.00", "", "10", "0.00", "0"},
        {"0.00", "4.5975", "3.333", "15.32", "15.32"},
    };
    for (const auto& c : cases) {
        entryRowPrices.clear();
        auto model = makeModel(c.pattern);
        // Priming both fields with 1 makes each case's price and rate arrive as changes from a
        // known state, so the last entry-row value belongs to the case.
        model.setTxtPretValuta("1");
        model.setTxtCurs("1");
        model.setTxtPretValuta(c.price);
        model.setTxtCurs(c.rate);
        EXPECT_EQ(model.txtRezultat(), c.result) << c.pattern << " " << c.rate << " " << c.price;
        ASSERT_FALSE(entryRowPrices.empty());
        EXPECT_EQ(entryRowPrices.back(), c.entryRow);
    }
}

TEST_F(PreluareCursBnrModelTest, OfflineSaysSoAndABadAnswerChangesNothing) {
    source.rates("4.9712", "4.5520");
    source.reply(RateReply::Status::Unreadable);
    source.reply(RateReply{.status = RateReply::Status::ServerError, .httpStatus = 500});
    source.reply(RateReply::Status::NoConnection);
    IniFile::INIwrite(settings, "Main", "Valuta", "USD");
    options.ProcentAdaugatLaCurs = "1";
    auto model = makeModel();
    model.Form_Load();
    ASSERT_EQ(model.currency(), "USD");
    ASSERT_EQ(model.txtCurs(), "4.5975");
    const std::string fetchedCaption = model.caption();
    model.setTxtPretValuta("2");

    model.PreluareCurs();
    EXPECT_EQ(model.txtCurs(), "4.5975");
    EXPECT_EQ(model.caption(), fetchedCaption);
    EXPECT_EQ(model.txtRezultat(), "9.20");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{ExchangeRates::kUnreadableMessage});

    // A server that answers with an error is no missing connection.
    model.PreluareCurs();
    EXPECT_EQ(model.txtCurs(), "4.5975");
    EXPECT_EQ(model.caption(), fetchedCaption);
    EXPECT_EQ(prompter.messages().back(),
              "Serverul cursului BNR a raspuns cu eroarea HTTP 500 ! Introduceti cursul valutar.");

    // Offline, the rate empties, the label loses its currency name and the caption reports the
    // lost connection. The new choice is still kept.
    model.cboValuta_Click("EURO");
    EXPECT_EQ(model.txtCurs(), "");
    EXPECT_EQ(model.rateLabel(), "Curs BNR:");
    EXPECT_EQ(model.caption(), "Nu exista conexiune la internet, Cursul BNR nu poate fi preluat !");
    EXPECT_EQ(model.txtRezultat(), "0.00");
    EXPECT_EQ(IniFile::INIread(settings, "Main", "Valuta"), "EURO");
}

TEST_F(PreluareCursBnrModelTest, AnUnknownKeptCurrencyBecomesEuro) {
    source.rates("4.9712", "4.5520");
    // Lei, a lower-case code and a bare code are not valid choices here. All fall back to euro,
    // which is also written back.
    for (const char* stored : {"", "RON (Leu)", "usd", "EUR"}) {
        IniFile::INIwrite(settings, "Main", "Valuta", stored);
        auto model = makeModel();
        model.Form_Load();
        EXPECT_EQ(model.currency(), "EURO") << stored;
        EXPECT_EQ(IniFile::INIread(settings, "Main", "Valuta"), "EURO") << stored;
    }
}

// A twenty-digit price overflows the product, so the result box is left empty and nothing new
// reaches the entry row. The only entry, 0, was sent when the rate was set with no price.
TEST_F(PreluareCursBnrModelTest, AProductBeyondAnyAmountIsNoPrice) {
    auto model = makeModel();
    model.setTxtCurs("4.9712");
    model.setTxtPretValuta("99999999999999999999");
    EXPECT_EQ(model.txtRezultat(), "");
    EXPECT_EQ(entryRowPrices, std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace quorint::test

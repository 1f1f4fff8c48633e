#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CliRunner.h"
#include "LocalHttpServer.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CliRatesTest : public ::testing::Test {
  protected:
    CliRatesTest() {
        fs::create_directories(share);
        fs::create_directories(scratch);
        fs::create_directories(home);
    }

    void useSource(const std::string& source) {
        IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesSource", source);
        IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesUrl",
                          server.baseUrl());
    }

    CliRunner::Result cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--home", home.string()});
        return runner.run(args);
    }

    TempDir dir;
    fs::path share = dir.path() / "share";
    fs::path home = dir.path() / "home";
    fs::path scratch = dir.path() / "scratch";
    CliRunner runner{TestPaths::bin() / "quorint-cli", share, scratch};
    LocalHttpServer server;
};

TEST_F(CliRatesTest, RatesFromTheDollarService) {
    server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                  {.status = 200, .body = "4.9712$4.5520", .contentType = "text/plain"});
    server.answer("/Preluare_curs_BNR/value.php?arg=ieri",
                  {.status = 200, .body = "4.9000$4.5000", .contentType = "text/plain"});
    useSource("dollar");

    auto result = cli({"rates", "--percent", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "EUR\t5.0209\nUSD\t4.5975\n");

    result = cli({"rates", "--day", "ieri"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "EUR\t4.9000\nUSD\t4.5000\n");
}

// A bank feed with the given days, each with its euro rate and the same dollar rate.
LocalHttpServer::Answer bankFeed(const std::vector<std::pair<std::string, std::string>>& days) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<DataSet xmlns=\"https://www.bnr.ro/xsd\"><Body>";
    for (const auto& [date, eur] : days) {
        xml += "<Cube date=\"" + date + "\"><Rate currency=\"EUR\">" + eur +
               "</Rate><Rate currency=\"USD\">4.5520</Rate></Cube>";
    }
    return {.status = 200, .body = xml + "</Body></DataSet>", .contentType = "text/xml"};
}

// The dates of the bank are Romania's: the test reads its own clock on Bucharest's time, as
// the system's time zone data gives it, for as long as it runs.
class BucharestTime {
  public:
    BucharestTime() {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        ::setenv("TZ", "Europe/Bucharest", 1);
        ::tzset();
    }
    ~BucharestTime() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    BucharestTime(const BucharestTime&) = delete;
    BucharestTime& operator=(const BucharestTime&) = delete;

    // The date `daysBack` days before today, "yyyy-mm-dd".
    static std::string date(int daysBack) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        local.tm_mday -= daysBack;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        std::mktime(&local);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return text;
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(CliRatesTest, RatesFromTheBankFeed) {
    const BucharestTime bucharest;
    const std::string today = BucharestTime::date(0);
    server.answer("/nbrfxrates.xml", bankFeed({{today, "4.9712"}}));
    // Every day of the last ten, whatever the bank would have published on them.
    std::vector<std::pair<std::string, std::string>> tenDays{{today, "4.9712"}};
    for (int back = 1; back <= 10; ++back) {
        tenDays.emplace_back(BucharestTime::date(back), back == 1 ? "4.9800" : "4.9900");
    }
    server.answer("/nbrfxrates10days.xml", bankFeed(tenDays));
    useSource("bnr");

    auto result = cli({"rates", "--percent=1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "EUR\t5.0209\nUSD\t4.5975\n");

    // The previous publishing day: the newest day before today.
    result = cli({"rates", "--day", "ieri"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "EUR\t4.9800\nUSD\t4.5520\n");
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/nbrfxrates.xml", "/nbrfxrates10days.xml"}));
}

TEST_F(CliRatesTest, AnOldBankFeedIsNotTodaysRate) {
    server.answer("/nbrfxrates.xml", bankFeed({{"2020-03-02", "4.8100"}}));
    server.answer("/nbrfxrates10days.xml",
                  bankFeed({{"2020-03-02", "4.8100"}, {"2020-02-28", "4.8000"}}));
    useSource("bnr");
    for (const char* day : {"azi", "ieri"}) {
        const auto result = cli({"rates", "--day", day});
        EXPECT_EQ(result.exitCode, 1) << day;
        EXPECT_EQ(result.out, "") << day;
        EXPECT_NE(
            result.err.find("Cursul BNR primit este din data 02.03.2020 si nu este cel curent"),
            std::string::npos)
            << result.err;
    }
}

TEST_F(CliRatesTest, FailedFetchesAreRefused) {
    struct Case {
        const char* source;
        LocalHttpServer::Answer answer;
        const char* message;
    };
    const Case cases[] = {
        {"dollar",
         {.status = 500, .body = "4.9712$4.5520", .contentType = "text/plain"},
         "Serverul cursului BNR a raspuns cu eroarea HTTP 500 ! Introduceti cursul valutar."},
        {"bnr",
         {.status = 503, .body = "<html>Busy</html>", .contentType = "text/html"},
         "Serverul cursului BNR a raspuns cu eroarea HTTP 503 ! Introduceti cursul valutar."},
        {"dollar",
         {.status = 200, .body = "<html>Mentenanta</html>", .contentType = "text/html"},
         "Cursul BNR primit nu poate fi citit !"},
    };
    for (const auto& c : cases) {
        useSource(c.source);
        server.answer("/Preluare_curs_BNR/value.php?arg=azi", c.answer);
        server.answer("/nbrfxrates.xml", c.answer);
        const auto result = cli({"rates"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("conexiune"), std::string::npos) << result.err;
    }
    // Nobody listening is being offline.
    IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesUrl",
                      "http://127.0.0.1:1/");
    const auto result = cli({"rates"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Nu exista conexiune la internet, Cursul BNR nu poate fi preluat !"),
              std::string::npos)
        << result.err;
}

TEST_F(CliRatesTest, AmountsInWords) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;
    };
    const Case cases[] = {
        {{"words", "1250.05"}, 0, "unamiidouasutecincizeci Lei si 05 Bani\n"},
        {{"words", "1250.05", "--currency", "RON"}, 0, "unamiidouasutecincizeci Lei si 05 Bani\n"},
        {{"words", "100.00", "--currency", "EUR"}, 0, "unasuta EUR si 00 Centi\n"},
        {{"words", "21", "--currency=USD"}, 0, "douazecisiunu USD\n"},
        // The decimals are bani, written with two digits as the receipt writes them.
        {{"words", "1.5"}, 0, "unu Lei si 50 Bani\n"},
        {{"words", "1.5", "--currency", "EUR"}, 0, "unu EUR si 50 Centi\n"},
        {{"words", "1.500"}, 0, "unu Lei si 50 Bani\n"},
        {{"words", ".5"}, 0, "zero Lei si 50 Bani\n"},
        {{"words", "999999999999.99"},
         0,
         "nouasutenouazecisinouamiliardenouasutenouazecisinouamilioane"
         "nouasutenouazecisinouamiinouasutenouazecisinoua Lei si 99 Bani\n"},
        {{"words", "12", "--currency", "GBP"}, 2, ""},
        {{"words"}, 2, ""},
        {{"words", "1", "2"}, 2, ""},
        {{"rates", "--day", "maine"}, 2, ""},
        {{"rates", "--currency", "EUR"}, 2, ""},
        {{"rates", "--percent", "1,5"}, 2, ""},
        {{"rates", "--percent=1e1"}, 2, ""},
    };
    for (const auto& c : cases) {
        const auto result = cli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back() << ' ' << result.err;
        EXPECT_EQ(result.out, c.out) << c.args.back();
    }
}

// What the receipt would print without words, or would print as another amount, is refused
// with a message that names the text.
TEST_F(CliRatesTest, AmountsWithoutWordsAreRefused) {
    for (const char* amount : {"-12.50", "-0", "-1.5", "1234567890123", "0000000000001.00", "1.505",
                               "1.001", "12,50", "1e3", "3abc", "abc", "+5", " 5", ""}) {
        const auto result = cli({"words", amount});
        EXPECT_EQ(result.exitCode, 1) << amount;
        EXPECT_EQ(result.out, "") << amount;
        EXPECT_NE(result.err.find(std::string("\"") + amount + "\" nu este o suma"),
                  std::string::npos)
            << result.err;
    }
}

}  // namespace
}  // namespace quorint::test

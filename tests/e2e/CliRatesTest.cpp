#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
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

TEST_F(CliRatesTest, RatesFromTheBankFeed) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    const auto feed = [](const std::vector<std::pair<std::string, std::string>>& days) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<DataSet xmlns=\"https://www.bnr.ro/xsd\"><Body>";
        for (const auto& [date, eur] : days) {
            xml += "<Cube date=\"" + date + "\"><Rate currency=\"EUR\">" + eur +
                   "</Rate><Rate currency=\"USD\">4.5520</Rate></Cube>";
        }
        return LocalHttpServer::Answer{
            .status = 200, .body = xml + "</Body></DataSet>", .contentType = "text/xml"};
    };
    server.answer("/nbrfxrates.xml", feed({{today, "4.9712"}}));
    server.answer("/nbrfxrates10days.xml",
                  feed({{today, "4.9712"}, {"2026-01-05", "4.9800"}, {"2026-01-02", "4.9900"}}));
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

TEST_F(CliRatesTest, FailedFetchesAreRefused) {
    struct Case {
        LocalHttpServer::Answer answer;
        const char* message;
    };
    const Case cases[] = {
        {{.status = 500, .body = "4.9712$4.5520", .contentType = "text/plain"},
         "Nu exista conexiune la internet, Cursul BNR nu poate fi preluat !"},
        {{.status = 200, .body = "<html>Mentenanta</html>", .contentType = "text/html"},
         "Cursul BNR primit nu poate fi citit !"},
    };
    useSource("dollar");
    for (const auto& c : cases) {
        server.answer("/Preluare_curs_BNR/value.php?arg=azi", c.answer);
        const auto result = cli({"rates"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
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

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "LocalSmtpServer.h"
#include "Rows.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/mail/CryptPassEmail.h"

namespace quorint::test {
namespace {

constexpr const char* kPassword = "Parolă secretă 7";

class CliMailTest : public CliInstallation {
  protected:
    CliMailTest() {
        EXPECT_EQ(cli({"company", "create", "--name", "Firma SRL", "--cui", "RO31845218"}).exitCode,
                  0);
        std::ofstream(home / "config.ini")
            << "[Quorint]\r\nMailTrustedCertificates=" << server.certificate().string() << "\r\n";
    }

    CliRunner::Result mail(std::vector<std::string> args,
                           const std::optional<std::string>& input = std::nullopt) const {
        args.insert(args.begin(), {"--home", home.string(), "--company", "RO31845218", "mail"});
        return runner.run(args, input);
    }

    std::vector<Rows::Row> accounts() const {
        Database db = Database::open(home / "db" / "RO31845218.db",
                                     ProgramSettings::kDefaultDatabasePassword);
        return Rows::select(db, "SELECT ParolaCont, Activ FROM tblMailAcount ORDER BY ID");
    }

    std::vector<std::string> setSmtp() const {
        return {"account",
                "set",
                "--kind",
                "SMTP",
                "ServerSMTP=127.0.0.1",
                "Port=" + std::to_string(server.port()),
                "Email=office@firma.ro",
                "CheckAutentificare=-1",
                "NumeCont=cont@firma.ro",
                "ParolaCont=-"};
    }

    LocalSmtpServer server{LocalSmtpServer::Mode::StartTls, "cont@firma.ro", kPassword};
};

TEST_F(CliMailTest, ANewCompanyShowsTheRelayWithoutItsPassword) {
    const auto shown = mail({"account", "show", "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto json = nlohmann::json::parse(shown.out);
    EXPECT_EQ(json["TipServer"], "Quorint");
    EXPECT_EQ(json["Activ"], "-1");
    EXPECT_EQ(json["ParolaCont"], "***");
    EXPECT_EQ(json["Parola"], "***");
}

TEST_F(CliMailTest, AnAccountSetWithAPasswordOnStdinIsStoredScrambledActiveAndTested) {
    const auto set = mail(setSmtp(), std::string(kPassword) + "\n");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const auto rows = accounts();
    ASSERT_EQ(rows.size(), 3u);
    const std::string stored = rows[1][0].value_or("");
    EXPECT_NE(stored, kPassword);
    EXPECT_EQ(CryptPassEmail::unscramble(stored, ProgramSettings("").scrambleKey()), kPassword);
    EXPECT_EQ(rows[0][1], "0");
    EXPECT_EQ(rows[1][1], "-1");

    const auto tested = mail({"test"});
    ASSERT_EQ(tested.exitCode, 0) << tested.err;
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].login, "cont@firma.ro");
    EXPECT_EQ(received[0].header("Subject"), "Quorint - Email test ...");
}

TEST_F(CliMailTest, AWrongPasswordFailsTheTestWithoutShowingIt) {
    ASSERT_EQ(mail(setSmtp(), std::string("gresita-123\n")).exitCode, 0);
    const auto tested = mail({"test"});
    EXPECT_EQ(tested.exitCode, 1);
    EXPECT_NE(tested.err.find("Eroare de transmitere"), std::string::npos) << tested.err;
    EXPECT_EQ(tested.err.find("gresita-123"), std::string::npos);
    EXPECT_EQ(tested.out.find("gresita-123"), std::string::npos);
    EXPECT_TRUE(server.received(0).empty());
}

TEST_F(CliMailTest, AServerWithoutStartTlsGetsNoPasswordAndTheUserIsToldWhy) {
    const LocalSmtpServer plain(LocalSmtpServer::Mode::Plain, "cont@firma.ro", kPassword);
    auto set = setSmtp();
    set[5] = "Port=" + std::to_string(plain.port());
    ASSERT_EQ(mail(set, std::string(kPassword) + "\n").exitCode, 0);
    const auto tested = mail({"test"});
    EXPECT_EQ(tested.exitCode, 1);
    EXPECT_NE(tested.err.find("nu ofera o conexiune criptata (STARTTLS)"), std::string::npos)
        << tested.err;
    EXPECT_TRUE(plain.loginAttempts().empty());
    EXPECT_TRUE(plain.received(0).empty());
}

TEST_F(CliMailTest, PasswordsOnTheCommandLineAndStrayOptionsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases{
        {"account", "set", "--kind", "SMTP", "ParolaCont=secret"},
        {"account", "set", "ServerSMTP=x"},
        {"account", "set", "--kind", "SMTP", "Activ=-1"},
        {"account", "show", "--kind", "SMTP"},
        {"test", "--json"},
        {"send"},
    };
    for (const auto& args : cases) {
        const auto result = mail(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
    }
    EXPECT_EQ(mail({"account", "set", "--kind", "Yahoo", "Port=25"}).exitCode, 1);
    EXPECT_EQ(cli({"companies", "--kind", "SMTP"}).exitCode, 2);
}

}  // namespace
}  // namespace quorint::test

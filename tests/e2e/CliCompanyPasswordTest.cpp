/*
 * End-to-end checks of a company database's own password, run through the command-line program.
 * Each test starts from an installation where the fixture has already created company RO31845218
 * through the program. Further commands run with --company prepended, and each outcome is judged
 * by exit code, by both output streams and by whether the database file opens under a given key.
 * The password reaches the program only on standard input. A change feeds the current password and
 * then the new one as two lines, in that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "Files.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

// The fiscal code serves both as the --company selector and as the database file's base name, as
// database() builds it.
constexpr const char* kCui = "RO31845218";
constexpr const char* kOwn = "Parolă firmei, 12 caractere";

class CliCompanyPasswordTest : public CliInstallation {
  protected:
    CliCompanyPasswordTest() {
        EXPECT_EQ(cli({"company", "create", "--name", "Firma SRL", "--cui", kCui}).exitCode, 0);
    }

    // Prepends --company kCui so every call targets the fixture's company; input, when given, is
    // fed to the program's standard input.
    CliRunner::Result company(std::vector<std::string> args,
                              const std::optional<std::string>& input = std::nullopt) const {
        args.insert(args.begin(), {"--company", kCui});
        return cli(args, input);
    }

    std::filesystem::path database() const { return home / "db" / (std::string(kCui) + ".db"); }

    // Opening the file is the only probe of which key it takes: success means the key fits, a
    // DatabaseError means it does not, and any other exception propagates and fails the test.
    static bool opensWith(const std::filesystem::path& file, const std::string& key) {
        try {
            Database::open(file, key);
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }
};

TEST_F(CliCompanyPasswordTest, ACompanyWithItsOwnPasswordOpensOnlyWithItFromStandardInput) {
    const auto set = company({"company", "password", "set"}, std::string(kOwn) + "\n");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(opensWith(database(), kOwn));
    EXPECT_FALSE(opensWith(database(), ProgramSettings::kDefaultDatabasePassword));
    // The password read from standard input must not be echoed to either stream.
    EXPECT_EQ(set.out.find(kOwn), std::string::npos);
    EXPECT_EQ(set.err.find(kOwn), std::string::npos);

    // Without the password: refused, and told how to give it.
    const auto without = company({"settings", "show"});
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_NE(without.err.find("--password-stdin"), std::string::npos) << without.err;
    EXPECT_TRUE(without.out.empty());

    // A wrong one: told, the file untouched.
    const std::string before = Files::read(database());
    const auto wrong = company({"--password-stdin", "settings", "show"}, "gresita\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("Parola introdusa nu deschide baza de date a firmei"),
              std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.err.find("--password-stdin"), std::string::npos) << wrong.err;
    EXPECT_EQ(Files::read(database()), before);

    const auto right = company({"--password-stdin", "settings", "show"}, std::string(kOwn) + "\n");
    EXPECT_EQ(right.exitCode, 0) << right.err;
    EXPECT_FALSE(right.out.empty());

    // Its backup keeps its key.
    const std::filesystem::path folder = scratch / "backups";
    std::filesystem::create_directories(folder);
    const auto backup = company({"--password-stdin", "backup", "now", "--to", folder.string()},
                                std::string(kOwn) + "\n");
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    // The command prints the backup's path followed by one newline; dropping the last character
    // leaves the path.
    const std::filesystem::path copy = backup.out.substr(0, backup.out.size() - 1);
    EXPECT_TRUE(opensWith(copy, kOwn));
    EXPECT_FALSE(opensWith(copy, ProgramSettings::kDefaultDatabasePassword));

    // Changed: the current one first, then the new one.
    const auto changed = company({"--password-stdin", "company", "password", "set"},
                                 std::string(kOwn) + "\nalta parola\n");
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_TRUE(opensWith(database(), "alta parola"));
    EXPECT_FALSE(opensWith(database(), kOwn));

    // Removed, confirmed: the program's key again, no password asked.
    EXPECT_EQ(
        company({"--password-stdin", "company", "password", "remove"}, "alta parola\n").exitCode,
        2);
    // Without --yes the removal above ends in exit 2; with it, the file returns to the program's
    // default key, and the plain settings show below needs no --password-stdin.
    const auto removed =
        company({"--password-stdin", "company", "password", "remove", "--yes"}, "alta parola\n");
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_TRUE(opensWith(database(), ProgramSettings::kDefaultDatabasePassword));
    EXPECT_EQ(company({"settings", "show"}).exitCode, 0);
}

TEST_F(CliCompanyPasswordTest, NoPasswordOnStandardInputChangesNothing) {
    const std::string before = Files::read(database());
    // An empty stream and a lone newline both count as no password: each is refused with exit 1
    // and the prompt's text on stderr.
    for (const std::string& input : {std::string(""), std::string("\n")}) {
        const auto result = company({"company", "password", "set"}, input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Introduceti parola noua a firmei"), std::string::npos)
            << result.err;
    }
    EXPECT_EQ(Files::read(database()), before);
    // --password-stdin on a command outside any company is a usage error (exit 2), and so is --yes
    // on password set.
    EXPECT_EQ(cli({"--password-stdin", "companies"}).exitCode, 2);
    EXPECT_EQ(company({"company", "password", "set", "--yes"}, "x\n").exitCode, 2);
}

}  // namespace
}  // namespace quorint::test

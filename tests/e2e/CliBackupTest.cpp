/*
 * Runs the command-line program end to end against a company it creates with a fixed tax code, to
 * check the backup commands. "backup now --to" must make one copy named by the tax code and a
 * date-time stamp, holding the same supplier table as the company database. Damaged company files
 * are written in place to check that commands refuse them and that the folder's earlier copy
 * survives. The email path is checked from the outside: a local SMTP server receives the agent's
 * message, unzipped opens the attachment, and filesHolding searches home for a password left
 * behind.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "CliInstallation.h"
#include "Files.h"
#include "LocalSmtpServer.h"
#include "Rows.h"
#include "core/backup/EmailBackupStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"

namespace quorint::test {
namespace {

constexpr const char* kCui = "RO31845218";
constexpr const char* kAccountPassword = "Parola-contului-9";

// Every file below `root` whose bytes hold `text`.
std::vector<std::string> filesHolding(const std::filesystem::path& root, const std::string& text) {
    // Each regular file is read whole and searched as bytes, so text inside a binary database file
    // is found too.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && Files::read(entry.path()).find(text) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// The bytes of `name` inside the zip archive `bytes`, opened with `password` when given; empty
// when it is not there or does not open.
std::string unzipped(const std::string& bytes, const std::string& name,
                     const std::string& password = {}) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer is handed over with freep 0, so libzip never frees it and bytes must outlive the
    // archive, which is closed before returning.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        // When the open fails, the source still belongs to the caller to free; after a successful
        // open, zip_close releases it with the archive.
        zip_source_free(source);
        return {};
    }
    std::string content;
    zip_stat_t info;
    if (zip_stat(archive, name.c_str(), 0, &info) == 0) {
        // The size comes from the entry's header. An entry that will not open, such as an
        // encrypted one opened without a password, or a short read leaves content empty.
        content.resize(info.size);
        zip_file_t* file = password.empty()
                               ? zip_fopen(archive, name.c_str(), 0)
                               : zip_fopen_encrypted(archive, name.c_str(), 0, password.c_str());
        if (file == nullptr ||
            zip_fread(file, content.data(), info.size) != static_cast<zip_int64_t>(info.size)) {
            content.clear();
        }
        if (file != nullptr) zip_fclose(file);
    }
    zip_close(archive);
    return content;
}

class CliBackupTest : public CliInstallation {
  protected:
    CliBackupTest() {
        EXPECT_EQ(cli({"company", "create", "--name", "Firma SRL", "--cui", kCui}).exitCode, 0);
    }

    // Opens a database file with the default password and reads the whole supplier table;
    // comparing two results checks that a copy holds the same company data.
    std::vector<Rows::Row> supplier(const std::filesystem::path& file) const {
        Database db = Database::open(file, ProgramSettings::kDefaultDatabasePassword);
        return Rows::select(db, "SELECT * FROM tblDateFurnizor");
    }

    std::filesystem::path database() const { return home / "db" / (std::string(kCui) + ".db"); }
    std::filesystem::path settingsFile() const {
        return home / "db" / (std::string(kCui) + ".ini");
    }
};

// The copy is a generation named by the date and time it was made; the command prints it.
TEST_F(CliBackupTest, NowCopiesTheDatabaseToTheFolderGiven) {
    const std::filesystem::path folder = scratch / "backups";
    std::filesystem::create_directories(folder);
    const auto result = cli({"--company", kCui, "backup", "now", "--to", folder.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_FALSE(result.out.empty());
    ASSERT_EQ(result.out.back(), '\n');
    // The command prints the copy's path and one newline; dropping that newline gives the path to
    // check.
    const std::filesystem::path copy = result.out.substr(0, result.out.size() - 1);
    EXPECT_EQ(copy.parent_path(), folder);
    EXPECT_TRUE(std::regex_match(
        copy.filename().string(),
        std::regex(std::string(kCui) + R"(_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}\.db)")))
        << copy;
    EXPECT_EQ(Files::tree(folder), std::set<std::string>{copy.filename().string()});
    EXPECT_EQ(supplier(copy), supplier(database()));
}

// A company file cut to nothing or written over is refused with its message, by every command,
// and stays as it is; the backup made before it is the one that stays in the folder.
TEST_F(CliBackupTest, AFileHoldingNoCompanyIsRefusedAndTheGoodBackupKept) {
    const std::filesystem::path folder = scratch / "backups";
    std::filesystem::create_directories(folder);
    const auto made = cli({"--company", kCui, "backup", "now", "--to", folder.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::set<std::string> copies = Files::tree(folder);
    ASSERT_EQ(copies.size(), 1u);
    const std::string good = Files::read(folder / *copies.begin());

    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"empty", ""}, {"written over", std::string(3000, 'x')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files::write(database(), c.content);

        const auto backup = cli({"--company", kCui, "backup", "now", "--to", folder.string()});
        EXPECT_EQ(backup.exitCode, 1);
        EXPECT_NE(backup.err.find(database().string()), std::string::npos) << backup.err;
        EXPECT_NE(backup.err.find("Firma nu a fost deschisa"), std::string::npos) << backup.err;
        // A second, unrelated command fails the same way with nothing on standard output, so the
        // refusal is not limited to backup.
        const auto shown = cli({"--company", kCui, "settings", "show"});
        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_TRUE(shown.out.empty()) << shown.out;

        EXPECT_EQ(Files::read(database()), c.content);
        EXPECT_EQ(Files::tree(folder), copies);
        EXPECT_EQ(Files::read(folder / *copies.begin()), good);
    }
}

TEST_F(CliBackupTest, NowWithoutAFolderIsRefused) {
    // With a company but no --to, the command exits 1 and names --to. Without --company, backup
    // now is a usage error with exit 2, and backup email given --to also exits 2.
    const auto result = cli({"--company", kCui, "backup", "now"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("--to"), std::string::npos);
    EXPECT_EQ(cli({"backup", "now"}).exitCode, 2);
    EXPECT_EQ(cli({"--company", kCui, "backup", "email", "--to", "x"}).exitCode, 2);
}

TEST_F(CliBackupTest, EmailHandsTheDatabaseToStashwellWhichMailsIt) {
    // The server expects STARTTLS and this login; its certificate path goes into config.ini so the
    // program accepts the server.
    LocalSmtpServer server(LocalSmtpServer::Mode::StartTls, "cont@firma.ro", kAccountPassword);
    IniFile::INIwrite(home / "config.ini", "Quorint", "MailTrustedCertificates",
                      server.certificate().string());
    // ParolaCont=- makes the program read the account password from standard input, so it never
    // appears among the arguments.
    const auto set = runner.run(
        {"--home", home.string(), "--company", kCui, "mail", "account", "set", "--kind", "SMTP",
         "ServerSMTP=127.0.0.1", "Port=" + std::to_string(server.port()), "Email=office@firma.ro",
         "CheckAutentificare=-1", "NumeCont=cont@firma.ro", "ParolaCont=-"},
        std::string(kAccountPassword) + "\n");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    IniFile::INIwrite(settingsFile(), "Backup", "EmailBackup", "1");
    {
        Database db = Database::open(database(), ProgramSettings::kDefaultDatabasePassword);
        EmailBackupStore(db).setRecipient("backup@firma.ro");
    }
    // The archive password is read from standard input; a second set given only an empty line
    // exits with 1.
    const auto locked = runner.run(
        {"--home", home.string(), "--company", kCui, "backup", "password", "set"}, "Arhiva-e2e\n");
    ASSERT_EQ(locked.exitCode, 0) << locked.err;
    EXPECT_EQ(
        runner.run({"--home", home.string(), "--company", kCui, "backup", "password", "set"}, "\n")
            .exitCode,
        1);

    // Exit 0 means only that the agent was started; the message itself is awaited below.
    const auto started = cli({"--company", kCui, "backup", "email"});
    ASSERT_EQ(started.exitCode, 0) << started.err;
    // The hand-off file is there while the agent starts, without the password.
    ASSERT_TRUE(std::filesystem::exists(home / "Stashwell.ini"));
    EXPECT_EQ(Files::read(home / "Stashwell.ini").find(kAccountPassword), std::string::npos);
    // The agent waits about eight seconds in all before and after sending, as it always has.
    const auto received = server.received(1, std::chrono::seconds(60));
    // One message is awaited for up to sixty seconds, well above the agent's own waits.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].login, "cont@firma.ro");
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].attachmentName, "backup.zip");
    EXPECT_EQ(received[0].attachmentType, "application/zip");

    const std::string bytes = received[0].attachmentBytes;
    // Without the archive password the database entry yields nothing, so the archive is encrypted.
    // With it, the copy opens and matches the company database and its settings file.
    EXPECT_TRUE(unzipped(bytes, std::string(kCui) + ".db").empty());
    const std::string copy = unzipped(bytes, std::string(kCui) + ".db", "Arhiva-e2e");
    ASSERT_FALSE(copy.empty());
    Files::write(scratch / "received.db", copy);
    EXPECT_EQ(supplier(scratch / "received.db"), supplier(database()));
    EXPECT_EQ(unzipped(bytes, std::string(kCui) + ".ini", "Arhiva-e2e"),
              Files::read(settingsFile()));
    // The mail password stays at home.
    {
        Database mailed =
            Database::open(scratch / "received.db", ProgramSettings::kDefaultDatabasePassword);
        EXPECT_EQ(
            Rows::select(mailed,
                         "SELECT ID FROM tblMailAcount WHERE Parola <> '' OR ParolaCont <> ''"),
            std::vector<Rows::Row>{});
    }

    // The agent cleans up after itself once the message is gone.
    for (int i = 0; i < 100 && std::filesystem::exists(home / "Stashwell.ini"); ++i) {
        // Polls up to 100 times at 100 ms, giving the agent about ten seconds to delete its
        // hand-off file.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(std::filesystem::exists(home / "Stashwell.ini"));
    EXPECT_FALSE(std::filesystem::exists(home / "tempeml"));
    // No file anywhere under home, database included, may still hold the account password.
    EXPECT_TRUE(filesHolding(home, kAccountPassword).empty());
}

}  // namespace
}  // namespace quorint::test

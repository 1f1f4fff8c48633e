/*
 * Tests LocalBackup. It copies the open company database into a folder as a separate generation,
 * named from the company code and an injected clock's time, and keeps only the newest seven
 * generations of that company. Failures are reported through lastError().
 * Auto_Local_Backup_Database() reads AutoBackup and BackupPath from the company settings and
 * copies only when the box is ticked and a folder is set. The fixture marks the database "local",
 * so marks() can read back what each copy holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "BackupHome.h"
#include "FileSizeLimit.h"
#include "Files.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/backup/LocalBackup.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint {
namespace {

class LocalBackupTest : public test::BackupHome {
  protected:
    LocalBackupTest() {
        // The folder is created here because copyTo reports a missing folder rather than creating
        // it.
        std::filesystem::create_directories(folder);
        mark("local");
    }

    LocalBackup backup() { return LocalBackup(*db, company, kPassword, clock); }

    // The files of the backup folder.
    std::set<std::string> copies() const { return test::Files::tree(folder); }

    std::filesystem::path folder = dir.path() / "backups";
    test::FixedClock clock{2024, 3, 5, 14, 7, 9};
    // The copy made at the clock's moment.
    std::filesystem::path first = folder / "RO1_2024-03-05_14-07-09.db";
};

TEST_F(LocalBackupTest, AtExitCopiesOnlyWhenTheBoxIsTicked) {
    setting("Backup", "BackupPath", folder.string());
    setting("Backup", "AutoBackup", "0");
    // AutoBackup "0" returns false and makes nothing, even though a folder is set.
    EXPECT_FALSE(backup().Auto_Local_Backup_Database());
    EXPECT_TRUE(copies().empty());

    setting("Backup", "AutoBackup", "1");
    EXPECT_TRUE(backup().Auto_Local_Backup_Database());
    EXPECT_EQ(marks(first), std::vector<std::string>{"local"});
}

TEST_F(LocalBackupTest, AtExitWithoutAFolderCopiesNothing) {
    setting("Backup", "AutoBackup", "1");
    // AutoBackup on without any BackupPath returns false as well.
    EXPECT_FALSE(backup().Auto_Local_Backup_Database());
}

TEST_F(LocalBackupTest, AFolderEndingWithASeparatorStillGetsTheCopy) {
    setting("Backup", "AutoBackup", "1");
    // A trailing separator gives the same target file as a folder written without one.
    setting("Backup", "BackupPath", folder.string() + "/");
    EXPECT_TRUE(backup().Auto_Local_Backup_Database());
    EXPECT_TRUE(std::filesystem::exists(first));
}

// Each copy is a generation of its own, named by the date and time it was made, so a bad day
// never overwrites the only good copy.
TEST_F(LocalBackupTest, EachCopyIsAGenerationNamedByItsTime) {
    LocalBackup copy = backup();
    ASSERT_TRUE(copy.copyTo(folder)) << copy.lastError();
    EXPECT_EQ(copy.lastCopy(), first);
    mark("later");
    // Advancing one day and one second changes both the date and the time parts of the name, which
    // gives `second` below.
    clock.advance(std::chrono::hours(24) + std::chrono::seconds(1));
    ASSERT_TRUE(copy.copyTo(folder)) << copy.lastError();

    const std::filesystem::path second = folder / "RO1_2024-03-06_14-07-10.db";
    EXPECT_EQ(copy.lastCopy(), second);
    EXPECT_EQ(copies(),
              (std::set<std::string>{first.filename().string(), second.filename().string()}));
    EXPECT_EQ(marks(first), std::vector<std::string>{"local"});
    EXPECT_EQ(marks(second), (std::vector<std::string>{"local", "later"}));

    // Within one second the newer copy takes the place of the older.
    mark("same second");
    // Same clock, same name: the new copy replaces the file of that second, so there are still two
    // files and the newer rows show.
    ASSERT_TRUE(copy.copyTo(folder)) << copy.lastError();
    EXPECT_EQ(copies().size(), 2u);
    EXPECT_EQ(marks(second), (std::vector<std::string>{"local", "later", "same second"}));
}

// The last seven copies stay; older ones of this company go, and nothing else in the folder is
// touched: the single copy of earlier builds, another company's copies, the user's files.
TEST_F(LocalBackupTest, TheLastSevenCopiesStay) {
    const std::set<std::string> others{"RO1.db", "RO10_2020-01-01_00-00-00.db", "notes.txt",
                                       "RO1_2020-01-01_00-00-00.db.bak", "RO1_old.db"};
    // These names resemble copies but are not generations of RO1. One has no time stamp, one has
    // another company's prefix (RO10), one has an extra extension and one has a word instead of a
    // time. All must survive the pruning.
    for (const std::string& name : others) test::Files::write(folder / name, "x");
    std::vector<std::string> made;
    for (int day = 0; day < 9; ++day) {
        LocalBackup copy = backup();
        ASSERT_TRUE(copy.copyTo(folder)) << copy.lastError();
        made.push_back(copy.lastCopy().filename().string());
        clock.advance(std::chrono::hours(24));
    }

    // Nine copies were made one day apart, and the two oldest are removed. That leaves seven, plus
    // the untouched other files.
    std::set<std::string> expected(made.begin() + 2, made.end());
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(copies(), expected);
    EXPECT_EQ(made.front(), first.filename().string());
}

// A clock set back names the new copy before the older ones: it stays all the same, and the
// oldest of the others goes.
TEST_F(LocalBackupTest, ACopyMadeUnderAClockSetBackStays) {
    std::set<std::string> later;
    for (int day = 1; day <= 7; ++day) {
        // Seven existing copies carry times later than the clock, so the new copy sorts first by
        // name. It is kept anyway, and the day-1 file goes so that seven remain.
        const std::string name = "RO1_2030-01-0" + std::to_string(day) + "_10-00-00.db";
        test::Files::write(folder / name, "x");
        if (day > 1) later.insert(name);
    }

    LocalBackup copy = backup();
    ASSERT_TRUE(copy.copyTo(folder)) << copy.lastError();

    later.insert(first.filename().string());
    EXPECT_EQ(copies(), later);
    EXPECT_EQ(marks(first), std::vector<std::string>{"local"});
}

// A file opened as an empty company (cut to nothing) has nothing to copy: the copies made
// before it are all kept.
TEST_F(LocalBackupTest, AFileHoldingNoCompanyIsNotCopied) {
    ASSERT_TRUE(backup().copyTo(folder));
    const std::filesystem::path empty = dir.path() / "empty.db";
    test::Files::write(empty, "");
    Database emptyFile = Database::open(empty, kPassword);
    clock.advance(std::chrono::hours(24));
    // Failing kGenerations times over as many days shows that failed attempts never count as
    // generations that could push out the one good copy.
    for (std::size_t day = 0; day < LocalBackup::kGenerations; ++day) {
        LocalBackup copy(emptyFile, company, kPassword, clock);
        EXPECT_FALSE(copy.copyTo(folder));
        EXPECT_FALSE(copy.lastError().empty());
        clock.advance(std::chrono::hours(24));
    }
    EXPECT_EQ(copies(), std::set<std::string>{first.filename().string()});
    EXPECT_EQ(marks(first), std::vector<std::string>{"local"});
}

TEST_F(LocalBackupTest, TheCopyLeavesOutWhatAnotherConnectionHasNotCommitted) {
    Database writer = Database::open(company.localDatabasePath, kPassword);
    // The open transaction keeps the insert uncommitted while the copy is taken from the fixture's
    // own connection.
    Transaction pending(writer);
    writer.execute("INSERT INTO qxMark (Text) VALUES ('uncommitted')");
    ASSERT_TRUE(backup().copyTo(folder)) << backup().lastError();
    EXPECT_EQ(marks(first), std::vector<std::string>{"local"});
}

TEST_F(LocalBackupTest, AFailedCopyLeavesThePreviousBackup) {
    ASSERT_TRUE(backup().copyTo(folder));
    // Two thousand rows of 200 bytes add about 400000 bytes, well past the 64 KiB limit, so the
    // new copy cannot be written.
    for (int i = 0; i < 2000; ++i) mark(std::string(200, 'x'));
    LocalBackup second = backup();
    bool copied = true;
    {
        const test::FileSizeLimit fullDisk(64 * 1024);
        copied = second.copyTo(folder);
    }
    EXPECT_FALSE(copied);
    EXPECT_FALSE(second.lastError().empty());
    EXPECT_EQ(marks(first), std::vector<std::string>{"local"});
    // No partial file is left beside the earlier copy.
    EXPECT_EQ(copies(), std::set<std::string>{first.filename().string()});
}

TEST_F(LocalBackupTest, AMissingFolderIsReportedNotCreated) {
    LocalBackup copy = backup();
    EXPECT_FALSE(copy.copyTo(dir.path() / "absent"));
    EXPECT_FALSE(copy.lastError().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
}

TEST_F(LocalBackupTest, InNetworkModeTheNetworkDatabaseIsCopied) {
    const std::filesystem::path network = dir.path() / "share";
    std::filesystem::create_directories(network);
    CompanySchema::Creaza_Baza_Date_Firma(network / "RO1.db", kPassword, "Firma SRL", "RO1", {});
    {
        Database shared = Database::open(network / "RO1.db", kPassword);
        shared.execute("CREATE TABLE qxMark (Text TEXT)");
        shared.execute("INSERT INTO qxMark (Text) VALUES ('network')");
    }
    // These DbConnect settings make the connection open the database in the share folder. The copy
    // then holds the share's row, not the local "local" mark.
    setting("DbConnect", "Avansat", "1");
    setting("DbConnect", "Mod", "Retea");
    setting("DbConnect", "NetworkPath", network.string());
    setting("Backup", "AutoBackup", "1");
    setting("Backup", "BackupPath", folder.string());
    test::ScriptedPrompter prompter;
    CompanyConnection connection(company, kPassword, prompter);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);

    EXPECT_TRUE(
        LocalBackup(connection.db(), company, kPassword, clock).Auto_Local_Backup_Database());
    EXPECT_EQ(marks(first), std::vector<std::string>{"network"});
}

}  // namespace
}  // namespace quorint

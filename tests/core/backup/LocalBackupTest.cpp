#include <gtest/gtest.h>

#include "BackupHome.h"
#include "FileSizeLimit.h"
#include "Files.h"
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
        std::filesystem::create_directories(folder);
        mark("local");
    }

    LocalBackup backup() { return LocalBackup(*db, company, kPassword); }

    std::filesystem::path folder = dir.path() / "backups";
};

TEST_F(LocalBackupTest, AtExitCopiesOnlyWhenTheBoxIsTicked) {
    setting("Backup", "BackupPath", folder.string());
    setting("Backup", "AutoBackup", "0");
    EXPECT_FALSE(backup().Auto_Local_Backup_Database());
    EXPECT_FALSE(std::filesystem::exists(folder / "RO1.db"));

    setting("Backup", "AutoBackup", "1");
    EXPECT_TRUE(backup().Auto_Local_Backup_Database());
    EXPECT_EQ(marks(folder / "RO1.db"), std::vector<std::string>{"local"});
}

TEST_F(LocalBackupTest, AtExitWithoutAFolderCopiesNothing) {
    setting("Backup", "AutoBackup", "1");
    EXPECT_FALSE(backup().Auto_Local_Backup_Database());
}

TEST_F(LocalBackupTest, AFolderEndingWithASeparatorStillGetsTheCopy) {
    setting("Backup", "AutoBackup", "1");
    setting("Backup", "BackupPath", folder.string() + "/");
    EXPECT_TRUE(backup().Auto_Local_Backup_Database());
    EXPECT_TRUE(std::filesystem::exists(folder / "RO1.db"));
}

TEST_F(LocalBackupTest, EachCopyReplacesThePrevious) {
    ASSERT_TRUE(backup().copyTo(folder));
    mark("later");
    ASSERT_TRUE(backup().copyTo(folder));
    EXPECT_EQ(marks(folder / "RO1.db"), (std::vector<std::string>{"local", "later"}));
}

TEST_F(LocalBackupTest, TheCopyLeavesOutWhatAnotherConnectionHasNotCommitted) {
    Database writer = Database::open(company.localDatabasePath, kPassword);
    Transaction pending(writer);
    writer.execute("INSERT INTO qxMark (Text) VALUES ('uncommitted')");
    ASSERT_TRUE(backup().copyTo(folder)) << backup().lastError();
    EXPECT_EQ(marks(folder / "RO1.db"), std::vector<std::string>{"local"});
}

TEST_F(LocalBackupTest, AFailedCopyLeavesThePreviousBackup) {
    ASSERT_TRUE(backup().copyTo(folder));
    for (int i = 0; i < 2000; ++i) mark(std::string(200, 'x'));
    LocalBackup second = backup();
    bool copied = true;
    {
        const test::FileSizeLimit fullDisk(64 * 1024);
        copied = second.copyTo(folder);
    }
    EXPECT_FALSE(copied);
    EXPECT_FALSE(second.lastError().empty());
    EXPECT_EQ(marks(folder / "RO1.db"), std::vector<std::string>{"local"});
    EXPECT_FALSE(std::filesystem::exists(folder / "RO1.db.part"));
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
    setting("DbConnect", "Avansat", "1");
    setting("DbConnect", "Mod", "Retea");
    setting("DbConnect", "NetworkPath", network.string());
    setting("Backup", "AutoBackup", "1");
    setting("Backup", "BackupPath", folder.string());
    test::ScriptedPrompter prompter;
    CompanyConnection connection(company, kPassword, prompter);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);

    EXPECT_TRUE(LocalBackup(connection.db(), company, kPassword).Auto_Local_Backup_Database());
    EXPECT_EQ(marks(folder / "RO1.db"), std::vector<std::string>{"network"});
}

}  // namespace
}  // namespace quorint

/*
 * Tests BackupSettingsModel, which works on top of ProgramSettingsModel and keeps each backup
 * choice in two places: the Backup section of the company settings file (AutoBackup, BackupPath,
 * EmailBackup) and the database, either the tblSetari row or EmailBackupStore. Ticking the local
 * box asks the prompter for a folder. The e-mail switch enables the recipient and archive-password
 * fields. The archive password is stored scrambled with the program's scramble key. A
 * FileSizeLimit of zero stands for a full disk, to check that a refused write is reported and the
 * earlier value is kept.
 */
#include <gtest/gtest.h>

#include "BackupHome.h"
#include "FileSizeLimit.h"
#include "Files.h"
#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/backup/BackupSettingsModel.h"
#include "core/backup/EmailBackupStore.h"
#include "core/backup/LocalBackup.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/foundation/settings/Setting.h"
#include "core/mail/CryptPassEmail.h"

namespace quorint {
namespace {

class BackupSettingsModelTest : public test::BackupHome {
  protected:
    // Every test starts from a loaded model, as the settings form would show it.
    BackupSettingsModelTest() { model.Incarca(); }

    std::string backup(const char* key) {
        return Setting::read(company.settingsFile, "Backup", key);
    }
    std::string stored(const char* column) {
        // Reads the column from the first row of tblSetari, so the table must hold at least one
        // row. A NULL reads as an empty string.
        return test::Rows::select(*db, std::string("SELECT ") + column + " FROM tblSetari")[0][0]
            .value_or("");
    }

    test::ScriptedPrompter prompter;
    BmpDecoder decoder;
    // Members are built in declaration order, so prompter and decoder exist before settingsModel,
    // and settingsModel exists before model.
    ProgramSettingsModel settingsModel{*db, prompter, decoder, company, home.img()};
    BackupSettingsModel model{settingsModel, settings, *db, company, prompter};
};

TEST_F(BackupSettingsModelTest, TickingTheLocalBoxAsksForTheFolder) {
    prompter.answerPath("/srv/backup");
    model.setLocalBackup(true);
    EXPECT_TRUE(model.localBackup());
    EXPECT_TRUE(model.folderEnabled());
    EXPECT_EQ(model.folder(), "/srv/backup");
    EXPECT_EQ(backup("AutoBackup"), "1");
    EXPECT_EQ(backup("BackupPath"), "/srv/backup");
    // The database stores true as "-1", while the settings file mirrors it as "1".
    EXPECT_EQ(stored("CheckLocalBackup"), "-1");
    ASSERT_EQ(prompter.shown().size(), 0u);
    // No message was shown and every scripted answer was used, so the folder prompt was the only
    // question asked.
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(BackupSettingsModelTest, CancellingTheFolderClearsTheBox) {
    prompter.answerCancel();
    model.setLocalBackup(true);
    EXPECT_FALSE(model.localBackup());
    EXPECT_EQ(model.folder(), "");
    // Cancelling writes explicit off values to the file instead of leaving the keys unset.
    EXPECT_EQ(backup("AutoBackup"), "0");
    EXPECT_EQ(backup("BackupPath"), "");
}

TEST_F(BackupSettingsModelTest, ClearingTheBoxStopsTheExitCopy) {
    prompter.answerPath((dir.path()).string());
    model.setLocalBackup(true);
    model.setLocalBackup(false);
    EXPECT_FALSE(model.folderEnabled());
    EXPECT_EQ(backup("AutoBackup"), "0");
    const test::FixedClock clock{2024, 3, 5, 14, 7, 9};
    // With the box cleared, the exit copy returns false even though a real, existing folder had
    // been chosen.
    EXPECT_FALSE(LocalBackup(*db, company, kPassword, clock).Auto_Local_Backup_Database());
    // The folder chosen holds nothing but the home folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "home");
    }
}

// The field shows where the exit copy goes: a folder the settings file refuses (the disk is
// full) is told, and the earlier folder stays in the field and in the file.
TEST_F(BackupSettingsModelTest, AFolderTheSettingsFileRefusesLeavesTheEarlierOne) {
    prompter.answerPath("/srv/backup");
    model.setLocalBackup(true);
    ASSERT_EQ(backup("BackupPath"), "/srv/backup");

    prompter.answerPath("/srv/alta");
    {
        const test::FileSizeLimit fullDisk(0);
        // SelectieCale asks for the folder again, and this time the settings write fails under the
        // limit.
        model.SelectieCale();
    }

    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].title, "Eroare la salvare");
    EXPECT_EQ(model.folder(), "/srv/backup");
    EXPECT_EQ(backup("BackupPath"), "/srv/backup");
    EXPECT_TRUE(model.localBackup());
}

TEST_F(BackupSettingsModelTest, TheEmailSwitchAndItsRecipient) {
    model.setEmailBackup(true);
    EXPECT_TRUE(model.recipientEnabled());
    EXPECT_EQ(backup("EmailBackup"), "1");
    model.setRecipient("backup@firma");
    // A domain without a dot is not a valid recipient. With ".ro" added, it is.
    EXPECT_FALSE(model.recipientValid());
    model.setRecipient("backup@firma.ro");
    EXPECT_TRUE(model.recipientValid());
    // The recipient reaches the database store.
    EXPECT_EQ(EmailBackupStore(*db).recipient(), "backup@firma.ro");

    model.setEmailBackup(false);
    EXPECT_EQ(backup("EmailBackup"), "0");
    EXPECT_FALSE(model.recipientEnabled());
}

TEST_F(BackupSettingsModelTest, LoadingShowsWhatWasSet) {
    setting("Backup", "BackupPath", "/srv/backup");
    EmailBackupStore(*db).setRecipient("backup@firma.ro");
    model.Incarca();
    EXPECT_EQ(model.folder(), "/srv/backup");
    EXPECT_EQ(model.recipient(), "backup@firma.ro");
    // The e-mail switch's handler runs once on loading and writes its mirror.
    EXPECT_EQ(backup("EmailBackup"), model.emailBackup() ? "1" : "0");
}

TEST_F(BackupSettingsModelTest, TheArchivePasswordIsKeptScrambledInTheCompanyFile) {
    model.setEmailBackup(true);
    EXPECT_TRUE(model.archivePasswordEnabled());
    ASSERT_TRUE(model.setArchivePassword("Arhivă 9!"));
    const std::string stored = EmailBackupStore(*db).archivePassword();
    EXPECT_NE(stored, "Arhivă 9!");
    // Unscrambling with the same key gives back the exact text, including its non-ASCII letter.
    EXPECT_EQ(CryptPassEmail::unscramble(stored, settings.scrambleKey()), "Arhivă 9!");
    // Nowhere in the settings files.
    EXPECT_EQ(test::Files::read(company.settingsFile).find(stored), std::string::npos);
    // The file is searched for both the scrambled form and a plain prefix, so the password appears
    // there in neither form.
    EXPECT_EQ(test::Files::read(company.settingsFile).find("Arhiv"), std::string::npos);

    // A second model loaded from the same stores shows the password unscrambled. An empty password
    // is then stored as an empty string.
    BackupSettingsModel later{settingsModel, settings, *db, company, prompter};
    later.Incarca();
    EXPECT_EQ(later.archivePassword(), "Arhivă 9!");
    ASSERT_TRUE(later.setArchivePassword(""));
    EXPECT_EQ(EmailBackupStore(*db).archivePassword(), "");
    model.setEmailBackup(false);
    EXPECT_FALSE(model.archivePasswordEnabled());
}

TEST_F(BackupSettingsModelTest, AnArchivePasswordTheDiskRefusesIsToldAndTheEarlierOneStays) {
    ASSERT_TRUE(model.setArchivePassword("prima"));
    // Forgets the prompts shown so far, so that only the failure message is counted below.
    prompter.clear();
    bool stored = true;
    {
        const test::FileSizeLimit fullDisk(0);
        stored = model.setArchivePassword("a doua");
    }
    EXPECT_FALSE(stored);
    ASSERT_EQ(prompter.shown().size(), 1u);
    // rfind from position 0 returning 0 means the message starts with this text. Any detail after
    // it is not checked.
    EXPECT_EQ(prompter.shown()[0].text.rfind("Parola arhivei nu a fost salvata.", 0), 0u);
    // Both the model's field and the stored, scrambled value still hold the earlier password.
    EXPECT_EQ(model.archivePassword(), "prima");
    EXPECT_EQ(
        CryptPassEmail::unscramble(EmailBackupStore(*db).archivePassword(), settings.scrambleKey()),
        "prima");
}

}  // namespace
}  // namespace quorint

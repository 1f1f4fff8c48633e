/*
 * Tests two parts of the backup reminder. BackupReminderTimer counts ticks once to eight, and it
 * can be paused and restarted. MesajBackupModel decides whether to show the no-backup message,
 * which depends on the two backup switches saved through SetariStore and on
 * Backup/AfisareMesajBackup in the company settings file. Choosing "never again" asks for a
 * confirmation through the prompter and then writes that value. When the settings file refuses the
 * write, the model stays as it was and the reminder keeps coming.
 */
#include <gtest/gtest.h>

#include "BackupHome.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompter.h"
#include "core/backup/BackupReminderTimer.h"
#include "core/backup/MesajBackupModel.h"
#include "core/configuration/SetariStore.h"
#include "core/foundation/settings/Setting.h"

namespace quorint {
namespace {

// The ticks after which the timer said the reminder is due.
std::vector<int> dueTicks(BackupReminderTimer& timer, int ticks) {
    std::vector<int> due;
    // Ticks are numbered from 1, so a result of {8} means the eighth call to tick() was the first
    // to report the reminder due.
    for (int i = 1; i <= ticks; ++i) {
        if (timer.tick()) due.push_back(i);
    }
    return due;
}

TEST(BackupReminderTimer, ComesAtTheEighthSecondOnceAndStops) {
    BackupReminderTimer timer;
    timer.start();
    // Twenty ticks give a single due tick. Afterwards the timer has stopped itself and set its
    // count back to zero.
    EXPECT_EQ(dueTicks(timer, 20), std::vector<int>{8});
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.elapsed(), 0);
}

TEST(BackupReminderTimer, AStopKeepsTheCountForTheRestart) {
    BackupReminderTimer timer;
    timer.start();
    EXPECT_TRUE(dueTicks(timer, 5).empty());
    timer.stop();
    // Ticks while stopped add nothing: five before the stop plus three after the restart make the
    // eight, so the reminder comes on the third tick after restarting.
    EXPECT_TRUE(dueTicks(timer, 10).empty());
    timer.start();
    EXPECT_EQ(dueTicks(timer, 5), std::vector<int>{3});
    // After the reminder a restart counts a fresh eight seconds.
    timer.start();
    EXPECT_EQ(dueTicks(timer, 8), std::vector<int>{8});
}

class MesajBackupTest : public test::BackupHome {
  protected:
    // Writes both switches into the program row of the open database, and the model's answer
    // follows these two fields.
    void backups(bool local, bool email) {
        SetariStore store(*db);
        ProgramSetariRow row = store.loadProgram();
        row.CheckLocalBackup = local;
        row.CheckEmailBackup = email;
        store.saveProgram(row);
    }
    std::string dismissed() {
        return Setting::read(company.settingsFile, "Backup", "AfisareMesajBackup");
    }

    test::ScriptedPrompter prompter;
};

TEST_F(MesajBackupTest, ShownOnlyWhenNeitherBackupIsOn) {
    struct Case {
        bool local;
        bool email;
        bool shown;
    };
    // All cases share one fixture, and each overwrites both switches, so only the pair in the case
    // matters. Only both off shows the message.
    for (const Case c : {Case{false, false, true}, Case{true, false, false},
                         Case{false, true, false}, Case{true, true, false}}) {
        backups(c.local, c.email);
        EXPECT_EQ(MesajBackupModel(*db, company, prompter).ShowfrmMesajBackup(), c.shown)
            << "local " << c.local << ", email " << c.email;
    }
}

TEST_F(MesajBackupTest, TheDismissalIsReadAsANumber) {
    backups(false, false);
    struct Case {
        const char* stored;
        bool shown;
    };
    // Empty, "0" and "0.0" all still show the message, while any nonzero number, even a negative
    // one, hides it. "0.0" behaving like "0" shows that the value is read as a number, not
    // compared as text.
    for (const Case c : {Case{"", true}, Case{"0", true}, Case{"0.0", true}, Case{"1", false},
                         Case{"2", false}, Case{"-1", false}}) {
        setting("Backup", "AfisareMesajBackup", c.stored);
        EXPECT_EQ(MesajBackupModel(*db, company, prompter).ShowfrmMesajBackup(), c.shown)
            << "\"" << c.stored << "\"";
    }
}

TEST_F(MesajBackupTest, NeverAgainAskedAndKeptForGood) {
    backups(false, false);
    MesajBackupModel model(*db, company, prompter);
    ASSERT_TRUE(model.ShowfrmMesajBackup());
    EXPECT_FALSE(model.neverAgain());

    // A No to the confirmation leaves the flag off and writes "0". Only the Yes below writes "1",
    // and the second recorded prompt is that confirmation.
    prompter.answerNo();
    model.setNeverAgain(true);
    EXPECT_FALSE(model.neverAgain());
    EXPECT_EQ(dismissed(), "0");

    prompter.answerYes();
    model.setNeverAgain(true);
    EXPECT_TRUE(model.neverAgain());
    EXPECT_EQ(dismissed(), "1");
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[1].text, "Esti sigur ?");
    EXPECT_EQ(prompter.shown()[1].title, "Nu mai afisa acest mesaj !");

    // Still no backup on, yet never shown again for this company.
    EXPECT_FALSE(MesajBackupModel(*db, company, prompter).ShowfrmMesajBackup());

    // Clearing the flag writes "0" back, and a fresh model shows the message again.
    model.setNeverAgain(false);
    EXPECT_EQ(dismissed(), "0");
    EXPECT_TRUE(MesajBackupModel(*db, company, prompter).ShowfrmMesajBackup());
}

// "Never again" that the settings file refuses (a full disk) is told, and the box shows that
// the reminder will come again.
TEST_F(MesajBackupTest, ANeverAgainTheFileRefusesIsToldAndNotTaken) {
    backups(false, false);
    MesajBackupModel model(*db, company, prompter);
    ASSERT_TRUE(model.ShowfrmMesajBackup());
    prompter.answerYes();
    {
        // A size limit of zero bytes makes the settings write fail. The limit ends with this
        // scope, before the checks below read anything.
        const test::FileSizeLimit fullDisk(0);
        model.setNeverAgain(true);
    }
    EXPECT_FALSE(model.neverAgain());
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[1].title, "Eroare la salvare");
    EXPECT_TRUE(MesajBackupModel(*db, company, prompter).ShowfrmMesajBackup());
}

}  // namespace
}  // namespace quorint

/*
 * Drives the backup tab over a new company database: a BackupPanel placed under the two check
 * boxes it is handed, with a scripted prompter answering its dialogs. The tests tick and untick
 * the boxes by key. They check which fields turn on, what lands in the company's settings file
 * under Backup, and what EmailBackupStore reads back from the database. Each test builds its own
 * Tab, so no state passes between them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <optional>

#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/backup/BackupSettingsModel.h"
#include "core/backup/EmailBackupStore.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/mail/CryptPassEmail.h"
#include "ui/backup/BackupPanel.h"

namespace quorint::test {

// The backup tab's two boxes and the panel that follows them, over a new company.
struct Tab {
    // The db folder must exist before the schema creates the database file inside it; the
    // database, the two models and the panel follow in that order because each takes the one
    // before.
    Tab() {
        std::filesystem::create_directories(dir.path() / "db");
        CompanySchema::Creaza_Baza_Date_Firma(company.localDatabasePath, "pw", "Firma", "RO1", {});
        db.emplace(Database::open(company.localDatabasePath, "pw"));
        settings.emplace(*db, prompter, decoder, company, dir.path() / "img");
        model.emplace(*settings, program, *db, company, prompter);
        auto* layout = new QVBoxLayout(&window);
        local = new QCheckBox("Local", &window);
        email = new QCheckBox("Email", &window);
        layout->addWidget(local);
        layout->addWidget(email);
        layout->addWidget(new BackupPanel(*model, local, email, &window));
        window.show();
    }
    template <typename Widget>
    Widget* find(const char* name) const {
        return window.findChild<Widget*>(name);
    }
    std::string backup(const char* key) const {
        return Setting::read(company.settingsFile, "Backup", key);
    }

    // Members are built in declaration order, so dir comes first for the paths in company; program
    // is declared after settings but is ready before the constructor body passes it to model.
    TempDir dir;
    CurrentCompany company{"RO1", "RO1.db", dir.path() / "db" / "RO1.db",
                           dir.path() / "db" / "RO1.ini"};
    std::optional<Database> db;
    ScriptedPrompter prompter{[](const std::string&) {}};
    BmpDecoder decoder;
    std::optional<ProgramSettingsModel> settings;
    ProgramSettings program{dir.path() / "config.ini"};
    std::optional<BackupSettingsModel> model;
    QWidget window;
    QCheckBox* local = nullptr;
    QCheckBox* email = nullptr;
};

class TstBackupPanel : public QObject {
    Q_OBJECT

  private slots:
    void tickingTheLocalBoxChoosesTheFolder() {
        Tab tab;
        QVERIFY(!tab.find<QPushButton>("cmdSelectieCale")->isEnabled());
        // The folder answer is scripted before the tick, because ticking the box is what asks for
        // a folder.
        tab.prompter.answerPath("/srv/backup");
        QTest::keyClick(tab.local, Qt::Key_Space);
        QVERIFY(tab.local->isChecked());
        QCOMPARE(tab.find<QLineEdit>("txtCale")->text(), QString("/srv/backup"));
        QVERIFY(tab.find<QPushButton>("cmdSelectieCale")->isEnabled());
        QCOMPARE(tab.backup("AutoBackup"), std::string("1"));

        // Cancelling a new folder choice unticks local backup, empties the path and writes
        // AutoBackup back to 0.
        tab.prompter.answerCancel();
        QTest::keyClick(tab.find<QPushButton>("cmdSelectieCale"), Qt::Key_Space);
        QVERIFY(!tab.local->isChecked());
        QCOMPARE(tab.find<QLineEdit>("txtCale")->text(), QString());
        QCOMPARE(tab.backup("AutoBackup"), std::string("0"));
    }

    void theRecipientIsStoredAsTyped() {
        Tab tab;
        // The box may come up ticked, so it is cleared first to start from a disabled recipient
        // field.
        if (tab.email->isChecked()) QTest::keyClick(tab.email, Qt::Key_Space);
        QVERIFY(!tab.find<QLineEdit>("txtEmailBackup")->isEnabled());
        QTest::keyClick(tab.email, Qt::Key_Space);
        QCOMPARE(tab.backup("EmailBackup"), std::string("1"));
        auto* field = tab.find<QLineEdit>("txtEmailBackup");
        QVERIFY(field->isEnabled());
        QTest::keyClicks(field, "backup@firma");
        // The test expects red for the unfinished address "backup@firma" and black once ".ro"
        // completes it.
        QVERIFY(field->styleSheet().contains("red"));
        QTest::keyClicks(field, ".ro");
        QVERIFY(field->styleSheet().contains("black"));
        // Read back without leaving the field or pressing Return, so the store already holds what
        // was typed.
        QCOMPARE(EmailBackupStore(*tab.db).recipient(), std::string("backup@firma.ro"));
    }

    void theArchivePasswordIsHiddenAndStoredWhenLeft() {
        Tab tab;
        if (!tab.email->isChecked()) QTest::keyClick(tab.email, Qt::Key_Space);
        auto* field = tab.find<QLineEdit>("txtParolaArhiva");
        QVERIFY(field->isEnabled());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        auto* label = tab.find<QLabel>("lblParolaArhiva");
        QCOMPARE(label->buddy(), field);
        QVERIFY(label->text().contains("&"));
        // Alt + the label's letter reaches the field.
        tab.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tab.window));
        QTest::keyClick(&tab.window, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "Arhiva-9");
        // Typing alone stores nothing; Return stores the password scrambled with the program's
        // key, so the stored text differs from it yet unscrambles back to it.
        QCOMPARE(EmailBackupStore(*tab.db).archivePassword(), std::string());
        QTest::keyClick(field, Qt::Key_Return);
        const std::string stored = EmailBackupStore(*tab.db).archivePassword();
        QVERIFY(!stored.empty());
        QVERIFY(stored != "Arhiva-9");
        QCOMPARE(CryptPassEmail::unscramble(stored, tab.program.scrambleKey()),
                 std::string("Arhiva-9"));

        QTest::keyClick(tab.email, Qt::Key_Space);
        QVERIFY(!field->isEnabled());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstBackupPanel)
#include "tst_BackupPanel.moc"

/*
 * Checks the reminder that appears when a company has no backup set. Reminder builds the database,
 * the MesajBackupModel, the window, and the BackupReminder timer over that window. The window gets
 * a callback that counts how often the configuration is opened. Ticks are driven by hand, so no
 * test waits on real time.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <optional>

#include "../support/MenuTexts.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/backup/MesajBackupModel.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "ui/backup/BackupReminder.h"
#include "ui/backup/FrmMesajBackup.h"

namespace quorint::test {

// A company with neither backup on, its reminder window and the timer that brings it.
struct Reminder {
    Reminder() {
        std::filesystem::create_directories(dir.path() / "db");
        CompanySchema::Creaza_Baza_Date_Firma(company.localDatabasePath, "pw", "Firma", "RO1", {});
        db.emplace(Database::open(company.localDatabasePath, "pw"));
        model.emplace(*db, company, prompter);
        // The callback only counts, so a test can see that "set now" asked for the configuration
        // without opening it.
        window.emplace(*model, [this] { ++configurations; });
        // The timer takes the window, so it is built after it.
        timer.emplace(*window);
    }
    template <typename Widget>
    Widget* find(const char* name) const {
        return window->findChild<Widget*>(name);
    }

    TempDir dir;
    CurrentCompany company{"RO1", "RO1.db", dir.path() / "db" / "RO1.db",
                           dir.path() / "db" / "RO1.ini"};
    std::optional<Database> db;
    ScriptedPrompter prompter{[](const std::string&) {}};
    std::optional<MesajBackupModel> model;
    std::optional<FrmMesajBackup> window;
    std::optional<BackupReminder> timer;
    int configurations = 0;
};

class TstFrmMesajBackup : public QObject {
    Q_OBJECT

  private slots:
    void comesAtTheEighthTickWithItsTexts() {
        Reminder r;
        r.timer->start();
        // start alone shows nothing; counting from it, the window comes only on the eighth tick.
        for (int i = 0; i < 7; ++i) r.timer->tick();
        QVERIFY(!r.window->isVisible());
        r.timer->tick();
        QVERIFY(r.window->isVisible());
        QCOMPARE(r.window->windowTitle(), QString("Quorint - backup ?"));
        QCOMPARE(r.find<QLabel>("lblMesaj")->text(),
                 QString("NU TI-AI SETAT NICI O VARIANTA DE BACKUP AL BAZEI DE DATE !"));
        QCOMPARE(r.find<QLabel>("lblRecomandare")->text(), QString(" ITI RECOMAND SA O FACI ACUM"));
        QCOMPARE(withoutMnemonic(r.find<QPushButton>("cmdNuAcum")->text()),
                 QString("Nu acum ! (nerecomandat)"));
        QCOMPARE(withoutMnemonic(r.find<QPushButton>("cmdSetezAcum")->text()),
                 QString("Da, setez acum"));
        QCOMPARE(withoutMnemonic(r.find<QCheckBox>("chkNuMaiAfisa")->text()),
                 QString("Nu mai afisa acest mesaj !"));
    }

    void setNowOpensTheConfigurationAndStays() {
        Reminder r;
        r.window->ShowfrmMesajBackup();
        // Return here acts as "set now": the callback runs once and the window stays open until
        // Escape.
        QTest::keyClick(&*r.window, Qt::Key_Return);
        QCOMPARE(r.configurations, 1);
        QVERIFY(r.window->isVisible());
        QTest::keyClick(&*r.window, Qt::Key_Escape);
        QVERIFY(!r.window->isVisible());
    }

    void neverAgainNeedsAYes() {
        Reminder r;
        r.window->ShowfrmMesajBackup();
        auto* box = r.find<QCheckBox>("chkNuMaiAfisa");
        // Ticking the box asks first: a scripted No leaves it unticked and a Yes lets the tick
        // stand.
        r.prompter.answerNo();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        r.prompter.answerYes();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        QCOMPARE(Setting::read(r.company.settingsFile, "Backup", "AfisareMesajBackup"),
                 std::string("1"));
        // Hidden first, so the check below shows that ShowfrmMesajBackup no longer brings the
        // window up once the setting is stored.
        r.window->hide();
        r.window->ShowfrmMesajBackup();
        QVERIFY(!r.window->isVisible());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmMesajBackup)
#include "tst_frmMesajBackup.moc"

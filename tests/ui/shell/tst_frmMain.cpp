/*
 * Tests the main window on its own: the names and texts of the menu bar and menu entries, their
 * mnemonic letters and keyboard opening, which entries are enabled, the dashboard page, the
 * minimum size, what an activation does, the exit sequence and the loading bar. init builds a
 * fresh temporary home with its database folder, a MainModel for company "RO5002", an ExitSequence
 * whose local backup only counts calls, and the FrmMain over both. cleanup destroys them in the
 * reverse order. Tests that send keys or expect activationApplied call activate first.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../support/MenuTexts.h"
#include "Version.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/platform/HomeFolder.h"
#include "ui/foundation/FrmProgressBar.h"
#include "ui/shell/FrmMain.h"

// Lets QVariant hold an Activation, so QSignalSpy arguments can be read back with
// value<MainModel::Activation>().
Q_DECLARE_METATYPE(quorint::MainModel::Activation)

namespace quorint::test {

namespace fs = std::filesystem;

// The entries of a menu, "-" for a separator, with their object names.
QStringList entriesOf(const QList<QAction*>& actions) {
    // Each entry reads "objectName=text without its mnemonic", for example "Mnu_aviz=Aviz de
    // Insotire Marfa".
    QStringList entries;
    for (const QAction* action : actions) {
        entries << (action->isSeparator()
                        ? QStringLiteral("-")
                        : action->objectName() + "=" + withoutMnemonic(action->text()));
    }
    return entries;
}

class TstFrmMain : public QObject {
    Q_OBJECT

  private:
    // Destroyed last in cleanup, since the home folder and everything built on it live inside this
    // directory.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HomeFolder> home_;
    std::unique_ptr<MainModel> model_;
    std::unique_ptr<ExitSequence> exit_;
    std::unique_ptr<FrmMain> window_;
    // Counts runs of the exit sequence's local backup; init resets it to zero for each test.
    int backups_ = 0;

    // Key events need an active window, and activation is also what emits activationApplied.
    void activate() {
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

  private slots:
    void initTestCase() { qRegisterMetaType<MainModel::Activation>(); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        home_ = std::make_unique<HomeFolder>(fs::path(dir_->path().toStdString()));
        // The database folder is created before the model is built over the home folder.
        fs::create_directories(home_->db());
        model_ = std::make_unique<MainModel>(SelectCompanyModel::companyFor(*home_, "RO5002"));
        exit_ = std::make_unique<ExitSequence>(*home_);
        backups_ = 0;
        // The backup is replaced by a counter, so exit tests count its runs without copying any
        // files.
        exit_->setLocalBackup([this] { ++backups_; });
        window_ = std::make_unique<FrmMain>(*model_, *exit_);
    }
    void cleanup() {
        window_.reset();
        exit_.reset();
        model_.reset();
        home_.reset();
        dir_.reset();
    }

    void menuBarHoldsTheEntries() {
        QCOMPARE(window_->objectName(), QStringLiteral("frmMain"));
        QStringList bar;
        for (const QAction* action : window_->menuBar()->actions()) {
            bar << withoutMnemonic(action->text());
        }
        // "[0.0.0]" is the version caption before any activation;
        // activationSetsVersionAndClosesLoadingBar shows it replaced once the window is activated.
        QCOMPARE(bar, QStringList({"Emitere documente", "Modificare documente", "Rapoarte",
                                   "Jurnale si solduri", "Nomenclatoare", "Configurare", "Update",
                                   "[0.0.0]"}));
        for (const char* name : {"mnuModificareDocumente", "mnuRapoarte", "mnuConfigurare",
                                 "mnuUpdate", "mnuVersion"}) {
            auto* action = window_->findChild<QAction*>(name);
            // The action must exist and sit directly on the bar, not inside a submenu.
            QVERIFY2(action && window_->menuBar()->actions().contains(action), name);
        }

        auto* emitere = window_->findChild<QMenu*>("mnuEmitereDocumente");
        QVERIFY(emitere);
        QCOMPARE(withoutMnemonic(emitere->title()), QStringLiteral("Emitere documente"));
        const QStringList expectedEmitere = {
            "Mnu_factura_proforma=Proforma",
            "-",
            "Mnu_aviz=Aviz de Insotire Marfa",
            "-",
            "Mnu_factura=Factura Fiscala",
            "Mnu_factura_dupa_proforma=Factura dupa Proforma",
            "Mnu_factura_dupa_aviz=Factura dupa Aviz",
            "Mnu_factura_storno=Factura Storno",
            "-",
            "mnuFacturiRecurente=Facturi recurente...",
            "-",
            "Mnu_incasare=Incasare pentru Factura",
            "Mnu_incasare_fara_factura=Incasare fara Factura",
            "-",
            "mnuSpvPrimite=Facturi primite in SPV",
            "-",
            "mnu_Exit=Iesire",
        };
        QCOMPARE(entriesOf(emitere->actions()), expectedEmitere);

        auto* nomenclatoare = window_->findChild<QMenu*>("mnuNomenclatoare");
        QVERIFY(nomenclatoare);
        QCOMPARE(entriesOf(nomenclatoare->actions()),
                 QStringList({"mnuClienti=Clienti", "mnuProduse=Produse"}));

        auto* jurnale = window_->findChild<QMenu*>("mnuJurnale");
        QVERIFY(jurnale);
        QCOMPARE(entriesOf(jurnale->actions()),
                 QStringList({"mnuJurnalVanzari=Jurnal de vanzari", "mnuFisaClient=Fisa client",
                              "mnuSolduriClienti=Solduri clienti pe scadente"}));
    }

    // Alt+J and each entry's letter open the journal, the statement and the balances.
    void accountingEntriesOpenTheirWindowsFromTheKeyboard() {
        QStringList opened;
        window_->setAccountingOpeners([&opened] { opened << "jurnal"; },
                                      [&opened] { opened << "fisa"; },
                                      [&opened] { opened << "solduri"; });
        activate();
        auto* jurnale = window_->findChild<QMenu*>("mnuJurnale");
        // V, F and S each pick one entry, so the three openers must run in that order; each pick
        // must close the popup before the next round.
        for (const Qt::Key letter : {Qt::Key_V, Qt::Key_F, Qt::Key_S}) {
            QTest::keyClick(window_.get(), Qt::Key_J, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget() == jurnale);
            QTest::keyClick(jurnale, letter);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }
        QCOMPARE(opened, QStringList({"jurnal", "fisa", "solduri"}));
    }

    void entriesWithoutTheirWindowsAreDisabled() {
        // Separators and submenu actions are skipped; since the window is never activated here,
        // every other entry except mnu_Exit must be disabled.
        for (QAction* action : window_->findChildren<QAction*>()) {
            if (action->isSeparator() || action->menu() != nullptr) {
                continue;
            }
            const bool exit = action->objectName() == QStringLiteral("mnu_Exit");
            QVERIFY2(action->isEnabled() == exit, qPrintable(action->objectName()));
        }
        const QStringList buttons = {"Proforma", "Aviz",     "Factura",
                                     "Incasare", "Rapoarte", "Configurare"};
        for (const QString& caption : buttons) {
            // Each button's name is "cmd" followed by its caption, for example "cmdProforma".
            auto* button = window_->findChild<QPushButton*>("cmd" + caption);
            QVERIFY2(button, qPrintable(caption));
            QCOMPARE(button->text(), caption);
            QVERIFY(!button->isEnabled());
        }
    }

    void dashboardIsTheFirstPage() {
        auto* pages = window_->findChild<QStackedWidget*>("stkPages");
        QVERIFY(pages);
        QCOMPARE(window_->centralWidget()->findChild<QStackedWidget*>(), pages);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("fraDashboard"));
        // className() includes the namespace.
        QCOMPARE(pages->currentWidget()->metaObject()->className(), "quorint::FrmDashboard");
        QVERIFY(pages->currentWidget()->findChild<QPushButton*>("cmdFactura"));
    }

    void everyMenuAndEntryHasALetterOfItsOwn() {
        QList<QAction*> bar = window_->menuBar()->actions();
        // The version caption is a label, not something to choose.
        bar.removeAll(window_->findChild<QAction*>("mnuVersion"));
        QCOMPARE(entriesWithoutTheirOwnLetter(bar), QStringList());
        // findChildren is recursive, so nested submenus are checked too.
        for (const QMenu* menu : window_->menuBar()->findChildren<QMenu*>()) {
            QCOMPARE(entriesWithoutTheirOwnLetter(menu->actions()), QStringList());
        }
    }

    void altLettersAndF10OpenTheMenus() {
        activate();
        auto* emitere = window_->findChild<QMenu*>("mnuEmitereDocumente");
        auto* nomenclatoare = window_->findChild<QMenu*>("mnuNomenclatoare");
        struct Case {
            const char* keys;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QMenu* menu;
        };
        const Case cases[] = {
            {"Alt+E", Qt::Key_E, Qt::AltModifier, emitere},
            {"Alt+N", Qt::Key_N, Qt::AltModifier, nomenclatoare},
            {"F10", Qt::Key_F10, Qt::NoModifier, emitere},
        };
        for (const Case& c : cases) {
            QTest::keyClick(window_.get(), c.key, c.modifiers);
            QTRY_VERIFY2(QApplication::activePopupWidget() == c.menu, c.keys);
            // The first Escape closes the popup and the second leaves the menu bar, so the next
            // case starts with nothing open; F10 must open the first menu, Emitere.
            QTest::keyClick(c.menu, Qt::Key_Escape);
            QTRY_VERIFY2(QApplication::activePopupWidget() == nullptr, c.keys);
            QTest::keyClick(window_->menuBar(), Qt::Key_Escape);
        }
    }

    void iesireFromTheKeyboardAlone() {
        activate();
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
        auto* emitere = window_->findChild<QMenu*>("mnuEmitereDocumente");
        QTRY_VERIFY(QApplication::activePopupWidget() == emitere);
        // E inside the open menu reaches Iesire: the window hides and the backup runs once.
        QTest::keyClick(emitere, Qt::Key_E);
        QTRY_VERIFY(!window_->isVisible());
        QCOMPARE(backups_, 1);
    }

    // The window of received invoices: Alt+E, then its letter.
    void theReceivedInvoicesOpenFromTheKeyboard() {
        int opened = 0;
        window_->setSpvInboxOpener([&opened] { ++opened; });
        activate();
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
        auto* emitere = window_->findChild<QMenu*>("mnuEmitereDocumente");
        QTRY_VERIFY(QApplication::activePopupWidget() == emitere);
        // M inside Emitere reaches the received-invoices entry, whose opener only counts calls
        // here.
        QTest::keyClick(emitere, Qt::Key_M);
        QTRY_COMPARE(opened, 1);
    }

    void minimumSizeKeepsTheProportions() {
        const QSize minimum = window_->minimumSize();
        QVERIFY(minimum.width() > 0);
        // 984/696 is about 1.414; the width-to-height ratio must be within 0.01 of it.
        QVERIFY(qAbs(double(minimum.width()) / minimum.height() - 984.0 / 696.0) < 0.01);
    }

    void activationSetsVersionAndClosesLoadingBar() {
        FrmProgressBar loadingBar;
        loadingBar.showCentred(QStringLiteral("Se incarca: Firma demo"));
        window_->setLoadingBar(&loadingBar);
        QSignalSpy applied(window_.get(), &FrmMain::activationApplied);

        activate();
        auto* mnuVersion = window_->findChild<QAction*>("mnuVersion");
        const QString expected = QStringLiteral("[%1.%2.%3]")
                                     .arg(version::kMajor)
                                     .arg(version::kMinor)
                                     .arg(version::kRevision);
        QCOMPARE(mnuVersion->text(), expected);
        QVERIFY(!mnuVersion->isEnabled());
        // Activation hides the loading bar that was handed to the window.
        QVERIFY(!loadingBar.isVisible());
        QCOMPARE(applied.count(), 1);
    }

    void activationPassesTheDecisionsOn() {
        const CurrentCompany& company = model_->company();
        // Both settings are written before the first activation, which reads them into the
        // decisions checked below.
        IniFile::INIwrite(company.settingsFile, "DbConnect", "Avansat", "1");
        IniFile::INIwrite(company.settingsFile, "Main", "Av", "1");
        model_->boolNoDatabase = false;
        QSignalSpy applied(window_.get(), &FrmMain::activationApplied);

        activate();
        QCOMPARE(applied.count(), 1);
        const auto first = applied.at(0).at(0).value<MainModel::Activation>();
        QVERIFY(first.openConfiguration);
        QVERIFY(first.hideDocumentNumber);
        QCOMPARE(first.clientCodeMaxLength, 250);

        // The configuration opens once after a creation, not at every activation.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        activate();
        QCOMPARE(applied.count(), 2);
        QVERIFY(!applied.at(1).at(0).value<MainModel::Activation>().openConfiguration);
    }

    void iesireRunsTheExitSequenceOnce() {
        activate();
        // The other visible window must be hidden by the exit too.
        QWidget other;
        other.show();
        auto* exitEntry = window_->findChild<QAction*>("mnu_Exit");
        exitEntry->trigger();

        QCOMPARE(backups_, 1);
        QVERIFY(!window_->isVisible());
        QVERIFY(!other.isVisible());
        // Showing and closing the window again must not run the backup a second time.
        window_->show();
        window_->close();
        QCOMPARE(backups_, 1);
    }

    void exitStartsWaitForClose() {
        const fs::path marker = home_->root() / "started";
        const fs::path program = home_->root() / "waitforclose";
        {
            // A /bin/sh script under the home root that creates the marker file; closing the
            // window must start it.
            std::ofstream script(program);
            script << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
        }
        // owner_all includes the execute bit, so the script can be started.
        fs::permissions(program, fs::perms::owner_all);
        activate();
        window_->close();
        QCOMPARE(backups_, 1);
        // QTRY because the program runs on its own and the marker appears after some time.
        QTRY_VERIFY(fs::exists(marker));
    }

    void loadingBarMovesAndWraps() {
        FrmProgressBar bar;
        auto* progress = bar.findChild<QProgressBar*>("ProgressBar1");
        QVERIFY(progress);
        QCOMPARE(bar.windowTitle(), QStringLiteral("Quorint - Program de facturare"));
        // One step below the maximum, so the next steps read maximum, then wrap to minimum, then
        // minimum + kStep.
        progress->setValue(progress->maximum() - FrmProgressBar::kStep);
        bar.showCentred(QStringLiteral("Se incarca: Alfa Trade SRL"));
        QCOMPARE(bar.windowTitle(), QStringLiteral("Se incarca: Alfa Trade SRL"));
        QSignalSpy steps(progress, &QProgressBar::valueChanged);
        QTRY_VERIFY(steps.count() >= 3);
        QCOMPARE(steps.at(0).at(0).toInt(), progress->maximum());
        QCOMPARE(steps.at(1).at(0).toInt(), progress->minimum());
        QCOMPARE(steps.at(2).at(0).toInt(), progress->minimum() + FrmProgressBar::kStep);
        // showCentred places the bar so that its centre lies within the screen's available area.
        QVERIFY(bar.screen()->availableGeometry().contains(bar.geometry().center()));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmMain)
#include "tst_frmMain.moc"

/*
 * Drives the FrmConfigurare window through Qt Test as a keyboard user would, with a fresh company
 * RO1 in a temporary folder for each test. Company creates and opens the database file, then
 * builds a ConfigurationModel and CompanyPictures over it with a ScriptedPrompter. That prompter
 * takes queued answers in place of real dialogs and records every prompt, so a test can steer a
 * choice and check it afterwards. Each test opens the window on one tab and acts on child widgets
 * found by object name. It then checks the widgets, the stored rows, the picture files, the INI
 * file or the programMustEnd signal.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "../support/ShownWindows.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "ServerDatabase.h"
#include "core/configuration/password/CompanyPasswordModel.h"
#include "core/configuration/pictures/BmpFile.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/mail/MailAccountModel.h"
#include "ui/configuration/CompanyPasswordPanel.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/mail/MailAccountPanel.h"
#include "ui/platform/QtPrompter.h"

namespace quorint::test {

namespace fs = std::filesystem;

// A company RO1 in a temporary folder and the configuration window over it.
struct Company {
    explicit Company(const QTemporaryDir& dir) : root(dir.path().toStdString()) {
        // Builds the company database file under the password "pw". Every test reopens it with
        // that password, and the password test later checks that "pw" no longer opens it.
        CompanySchema::Creaza_Baza_Date_Firma(root / "RO1.db", "pw", "Firma", "RO1", {});
        db = std::make_unique<Database>(Database::open(root / "RO1.db", "pw"));
        // The company record points at the same file that was just opened, and gives RO1.ini
        // beside it as the settings file. The server test writes that INI before showing the
        // window.
        const CurrentCompany company{.cui = "RO1",
                                     .databaseFileName = "RO1.db",
                                     .localDatabasePath = root / "RO1.db",
                                     .settingsFile = root / "RO1.ini"};
        // Both the model and the pictures use root/img as the pictures folder. The logo tests look
        // for logo_RO1.bmp and custom_image.bmp there.
        model = std::make_unique<ConfigurationModel>(*db, prompter, decoder, company, root / "img");
        pictures = std::make_unique<CompanyPictures>(root / "img", "RO1", prompter, decoder);
        window = std::make_unique<FrmConfigurare>(*model, *pictures);
    }
    // findChild searches the whole widget tree by object name and returns nullptr when no widget
    // of type T has that name. Only a few callers check for null before use.
    template <typename T>
    T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    fs::path root;
    // Built with a callback that does nothing. Its queued answers and recorded prompts are what
    // the tests read through answerYes, answerPath, shown and messages.
    ScriptedPrompter prompter{[](const std::string&) {}};
    QtPictureDecoder decoder;
    // Members are destroyed in reverse order of declaration, so window goes before pictures and
    // model, and model before db. This keeps every reference the window and model hold valid while
    // they are destroyed.
    std::unique_ptr<Database> db;
    std::unique_ptr<ConfigurationModel> model;
    std::unique_ptr<CompanyPictures> pictures;
    std::unique_ptr<FrmConfigurare> window;
};

class TstFrmConfigurare : public QObject {
    Q_OBJECT

  private slots:
    void theMailPanelFillsTheSmtpTab() {
        QTemporaryDir dir;
        Company company(dir);
        // Program settings come from a config.ini in the company folder, which the mail model
        // reads alongside the database.
        const ProgramSettings settings(company.root / "config.ini");
        MailAccountModel mail(*company.db, settings, company.prompter, SmtpClient(),
                              PublicAddress("", HttpClient()));
        // The account is loaded before the panel is built over the model.
        mail.Incarca();
        // The panel is handed over before openOn, so the Smtp tab already holds the mail fields
        // when the window shows it.
        company.window->setMailPanel(new MailAccountPanel(mail));
        company.window->openOn(ConfigurationModel::Tab::Smtp);
        company.window->show();
        auto* server = company.child<QLineEdit>("txtSMTP");
        QVERIFY(server != nullptr);
        // This passes only if the window is shown and the Smtp tab is the current page.
        QVERIFY(server->isVisible());
        QCOMPARE(company.child<QTabWidget>("tabConfigurare")->currentWidget(),
                 company.child<QWidget>("tabSmtp"));
        // mail was declared after company, so it is destroyed first. Resetting the window here
        // removes it, and the panel handed to it, while mail still exists.
        company.window.reset();
    }

    void aSeriesIsAddedFromTheSeriesTab() {
        QTemporaryDir dir;
        Company company(dir);
        // Opening on a document type's series selects tab index 2 and that type, proposes 1 as the
        // first number and puts focus in txtSerie. The checks below rely on each of these.
        company.window->openOnSeriesOf(QStringLiteral("Proforma"));
        company.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(company.window.get()));

        QCOMPARE(company.child<QTabWidget>("tabConfigurare")->currentIndex(), 2);
        QCOMPARE(company.window->windowTitle(), QStringLiteral("Serii documente"));
        QCOMPARE(company.child<QComboBox>("cboTipDocument")->currentText(),
                 QStringLiteral("Proforma"));
        auto* first = company.child<QLineEdit>("txtPrimulNumar");
        QCOMPARE(first->text(), QStringLiteral("1"));

        auto* serie = company.child<QLineEdit>("txtSerie");
        QTRY_VERIFY(serie->hasFocus());
        QTest::keyClicks(serie, QStringLiteral("pf-2/a"));
        // The series box drops characters such as '-' and '/' and keeps the letters and digits, so
        // "pf-2/a" becomes "pf2a".
        QCOMPARE(serie->text(), QStringLiteral("pf2a"));
        first->setFocus();
        // Ctrl+A selects the proposed "1" so that the typing replaces it. The number box then
        // keeps only digits: "5x0" becomes "50".
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(first, QStringLiteral("5x0"));
        QCOMPARE(first->text(), QStringLiteral("50"));

        auto* add = company.child<QPushButton>("cmdAdaugaSerie");
        add->setFocus();
        // Space on a focused push button clicks it, which is the keyboard path under test.
        QTest::keyClick(add, Qt::Key_Space);

        // The new series is written at once as text values, with the first number "50" and the
        // state "activ".
        QCOMPARE(Rows::select(*company.db,
                              "SELECT FurnizorTipDocument, FurnizorSerieDocument, "
                              "FurnizorPrimulNrDocument, FurnizorSerieActiva "
                              "FROM tblSeriiDocumenteFurnizor"),
                 (std::vector<Rows::Row>{{"Proforma", "pf2a", "50", "activ"}}));
        auto* list = company.child<QTreeWidget>("ListViewSerii");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("pf2a"));
        // After a successful add the series box is cleared, the type combo is reset (checked
        // below) and no prompt is shown.
        QVERIFY(serie->text().isEmpty());
        QVERIFY(company.prompter.shown().empty());

        // The same series again is refused with the window's message; the type is chosen anew
        // from the keyboard, which proposes the first number again.
        auto* type = company.child<QComboBox>("cboTipDocument");
        QCOMPARE(type->currentIndex(), -1);
        type->setFocus();
        // With no type selected, the test expects three Down presses to reach Proforma.
        for (int i = 0; i < 3; ++i) QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QStringLiteral("Proforma"));
        // Choosing a type from the keyboard proposes "1" again, replacing the "50" typed earlier.
        QCOMPARE(first->text(), QStringLiteral("1"));
        // Typed in capitals, it still counts as the same series as the stored pf2a. The add is
        // refused with exactly one prompt.
        QTest::keyClicks(serie, QStringLiteral("PF2A"));
        QTest::keyClick(add, Qt::Key_Space);
        QCOMPARE(company.prompter.shown().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(company.prompter.shown()[0].title),
                 QStringLiteral("Inregistrare dubla"));
    }

    void everyTabFitsASmallLaptopScreen() {
        QTemporaryDir dir;
        Company company(dir);
        company.window->openOn(ConfigurationModel::Tab::Furnizor);
        company.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(company.window.get()));
        auto* tabs = company.child<QTabWidget>("tabConfigurare");
        // Each tab's minimum size is checked in turn, because the window's minimumSizeHint depends
        // on the current page. A failure names the offending tab.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            const QSize needed = company.window->minimumSizeHint();
            QVERIFY2(needed.width() <= 1366 && needed.height() <= 700,
                     qPrintable(tabs->tabText(tab)));
        }
        // Tab index 3 is the VAT rates tab that closingWritesTheRatesListed opens.
        QCOMPARE(tabs->tabText(3), QStringLiteral("Cote TVA"));
    }

    void aJpegLogoIsStoredAs24BitBmp() {
        QTemporaryDir dir;
        Company company(dir);
        // A JPEG of one flat colour at a size that is not a multiple of 4. The BMP written from it
        // must keep the same width and height.
        QImage chosen(626, 240, QImage::Format_RGB32);
        chosen.fill(QColor(200, 30, 40));
        const QString jpeg = dir.filePath(QStringLiteral("sigla.jpg"));
        QVERIFY(chosen.save(jpeg, "JPG"));
        company.window->openOn(ConfigurationModel::Tab::Furnizor);
        company.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(company.window.get()));

        // The queued path is returned when the window asks for a file, so no file dialog opens.
        company.prompter.answerPath(jpeg.toStdString());
        auto* logo = company.child<QLabel>("picLogo");
        logo->setFocus();
        QTest::keyClick(logo, Qt::Key_Space);

        // The picture is stored as a BMP named logo_ plus the company code, whatever format was
        // chosen.
        const fs::path stored = company.root / "img" / "logo_RO1.bmp";
        const auto picture = BmpFile::read(stored);
        QVERIFY(picture.has_value());
        QCOMPARE(picture->width, 626);
        QCOMPARE(picture->height, 240);
        // JPEG is lossy: the colour comes back close, not exact.
        QVERIFY(std::abs(int{picture->rgb[0]} - 200) < 8);
        QFile file(QString::fromStdString(stored.string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In a BMP file the first two bytes are the "BM" signature and offset 28 holds the bits
        // per pixel. The value 24 there proves the file is 24-bit.
        const QByteArray header = file.read(30);
        QCOMPARE(header.left(2), QByteArray("BM"));
        QCOMPARE(int{header.at(28)}, 24);
        QVERIFY(!logo->pixmap().isNull());

        // The queued yes answers the confirmation that Delete asks for before the logo is removed.
        company.prompter.answerYes();
        QTest::keyClick(logo, Qt::Key_Delete);
        // Deleting removes the file from disk and clears the label's pixmap.
        QVERIFY(!fs::exists(stored));
        QVERIFY(logo->pixmap().isNull());
    }

    // The logo, stamp and scheme pictures are chosen in the file dialog, which lists the
    // pictures of a folder the program can read, and nothing else.
    void thePictureDialogsListEveryPictureOfAFolder() {
        QTemporaryDir dir;
        Company company(dir);
        // A real QtPrompter opens a real QFileDialog, so this test builds its own model, pictures
        // and window over it instead of using the scripted ones.
        QtPrompter dialogs;
        ConfigurationModel model(*company.db, dialogs, company.decoder,
                                 CurrentCompany{.cui = "RO1",
                                                .databaseFileName = "RO1.db",
                                                .localDatabasePath = company.root / "RO1.db",
                                                .settingsFile = company.root / "RO1.ini"},
                                 company.root / "img");
        CompanyPictures pictures(company.root / "img", "RO1", dialogs, company.decoder);
        FrmConfigurare window(model, pictures);
        // A second folder holds four pictures in three formats, one with an upper-case extension,
        // plus a text file that must not be offered.
        QTemporaryDir folder;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (const auto& [name, format] : {std::pair{"logo.jpg", "JPG"},
                                           {"scan.JPEG", "JPG"},
                                           {"sigla.png", "PNG"},
                                           {"vechi.bmp", "BMP"}}) {
            QVERIFY(picture.save(folder.filePath(QString::fromLatin1(name)), format));
        }
        QFile notes(folder.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        QStringList listed;
        // Arms a handler for the next modal widget. It has to be set before the key press or click
        // that opens the dialog, because the dialog blocks until it is answered.
        const auto chooseInDialog = [&](const QString& file) {
            onModal([&, file](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog != nullptr);
                // If a check below fails it returns from the handler early. The guard then rejects
                // the still-visible dialog so the test does not hang.
                const auto close = qScopeGuard([dialog] {
                    if (dialog->isVisible()) dialog->reject();
                });
                dialog->setDirectory(folder.path());
                // "listView" and "fileNameEdit" are children of Qt's own widget-based file dialog.
                // The checks against null fail if that dialog is not the one shown.
                auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
                QVERIFY(view != nullptr);
                const auto shown = [view] {
                    QStringList names;
                    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                        // QFileDialog may list files outside its name filter as greyed out, so
                        // only enabled rows count as offered.
                        if (index.flags() & Qt::ItemIsEnabled) names << index.data().toString();
                    }
                    names.sort();
                    return names;
                };
                // QTRY_COMPARE retries, because the dialog's file-system model fills the list
                // asynchronously after setDirectory.
                QTRY_COMPARE(shown(),
                             (QStringList{"logo.jpg", "scan.JPEG", "sigla.png", "vechi.bmp"}));
                // Titles are collected in the order the dialogs opened, so the final check
                // confirms which dialog served each button.
                listed << dialog->windowTitle();
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name != nullptr);
                QTest::keyClicks(name, file);
                QTest::keyClick(name, Qt::Key_Return);
            });
        };

        window.openOn(ConfigurationModel::Tab::Furnizor);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* logo = window.findChild<QLabel*>(QStringLiteral("picLogo"));
        logo->setFocus();
        chooseInDialog(QStringLiteral("sigla.png"));
        QTest::keyClick(logo, Qt::Key_Space);
        // Choosing a PNG for the logo still produces logo_RO1.bmp.
        QVERIFY(BmpFile::read(company.root / "img" / "logo_RO1.bmp").has_value());

        window.openOn(ConfigurationModel::Tab::Setari);
        chooseInDialog(QStringLiteral("logo.jpg"));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdSchemaAlege")),
                          Qt::LeftButton);
        // The picture chosen through cmdSchemaAlege on the Setari tab is stored as
        // custom_image.bmp.
        QVERIFY(BmpFile::read(company.root / "img" / "custom_image.bmp").has_value());
        QCOMPARE(listed, (QStringList{"Import logo furnizor", "Import imagine"}));
    }

    void theActiveAccountIsChosenAndDeletedFromTheKeyboard() {
        QTemporaryDir dir;
        Company company(dir);
        company.window->openOn(ConfigurationModel::Tab::Conturi);
        company.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(company.window.get()));
        auto* iban = company.child<QLineEdit>("txtIban");
        auto* bank = company.child<QLineEdit>("txtBanca");
        auto* add = company.child<QPushButton>("cmdAdaugaCont");
        // The accounts are added in order, and the first one added is marked "Activ" in column 0.
        for (const auto& [account, name] :
             {std::pair{"RO01AAAA", "Banca A"}, std::pair{"RO02BBBB", "Banca B"}}) {
            QTest::keyClicks(iban, QString::fromLatin1(account));
            QTest::keyClicks(bank, QString::fromLatin1(name));
            QTest::keyClick(add, Qt::Key_Space);
        }
        auto* list = company.child<QTreeWidget>("ListViewConturi");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Activ"));

        list->setFocus();
        // Row 0 is made current from code. Down then moves to the second account, and Return makes
        // it the active one.
        list->setCurrentItem(list->topLevelItem(0), 1);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->topLevelItem(0)->text(0), QString());
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Activ"));
        // Only the active row carries a widget in column 3, which moves along with the "Activ"
        // mark.
        QVERIFY(list->itemWidget(list->topLevelItem(1), 3) != nullptr);

        // The queued yes answers the confirmation that Delete asks for before the current account
        // is removed.
        company.prompter.answerYes();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(QString::fromStdString(company.prompter.shown().back().title),
                 QStringLiteral("Stergere cont"));
        // Nothing reaches the file before the window closes.
        QCOMPARE(Rows::select(*company.db, "SELECT count(*) FROM tblConturiFurnizor"),
                 (std::vector<Rows::Row>{{"0"}}));
    }

    // A whole IBAN and a bank's name are read in the list of accounts, not cut.
    void theAccountsListShowsWholeIbans() {
        QTemporaryDir dir;
        Company company(dir);
        company.window->openOn(ConfigurationModel::Tab::Conturi);
        company.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(company.window.get()));
        const QString account = QStringLiteral("RO49AAAA1B31007593840000");
        const QString name = QStringLiteral("Banca Transilvania - Sucursala Unirea");
        QTest::keyClicks(company.child<QLineEdit>("txtIban"), account);
        QTest::keyClicks(company.child<QLineEdit>("txtBanca"), name);
        QTest::keyClick(company.child<QPushButton>("cmdAdaugaCont"), Qt::Key_Space);
        auto* list = company.child<QTreeWidget>("ListViewConturi");
        QCOMPARE(list->topLevelItem(0)->text(1), account);
        const QFontMetrics metrics(list->font());
        // Columns 1 and 2 are wide enough for the full IBAN and bank name as measured in the
        // list's own font, so neither is elided.
        QVERIFY(list->columnWidth(1) >= metrics.horizontalAdvance(account));
        QVERIFY(list->columnWidth(2) >= metrics.horizontalAdvance(name));
    }

    void closingWritesTheRatesListed() {
        QTemporaryDir dir;
        Company company(dir);
        // With the rates table emptied, the tab still lists 10 rates when it opens, so that list
        // does not come from the stored rows.
        company.db->executeScript("DELETE FROM tblCoteTVA");
        company.window->openOn(ConfigurationModel::Tab::CoteTVA);
        company.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(company.window.get()));
        QCOMPARE(company.window->windowTitle(), QStringLiteral("Cote TVA"));
        auto* list = company.child<QTreeWidget>("ListViewCoteTVA");
        QCOMPARE(list->topLevelItemCount(), 10);
        QVERIFY(list->isColumnHidden(2));

        company.child<QLineEdit>("txtDenumireCotaTVA")->setFocus();
        QTest::keyClicks(company.child<QLineEdit>("txtDenumireCotaTVA"), QStringLiteral("Carti"));
        QTest::keyClicks(company.child<QLineEdit>("txtValoareCotaTVA"), QStringLiteral("5"));
        QTest::keyClick(company.child<QPushButton>("cmdAdaugaCotaTVA"), Qt::Key_Space);
        QCOMPARE(list->topLevelItemCount(), 11);
        // A new rate is inserted at the top of the list, not appended.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Carti"));

        // Closing with no supplier change on record: the creation's options are what the tab
        // shows once "TVA la incasare" is stored as "Nu".
        company.db->execute("UPDATE tblDateFurnizor SET FurnizorTvaLaIncasare = -1");
        // Escape closes the window, and closing writes the whole list: the 10 listed rates plus
        // Carti, 11 rows in all.
        QTest::keyClick(company.window.get(), Qt::Key_Escape);
        QVERIFY(!company.window->isVisible());
        QCOMPARE(Rows::select(*company.db, "SELECT count(*) FROM tblCoteTVA"),
                 (std::vector<Rows::Row>{{"11"}}));
    }

    // The company's own password from the backup tab, by keys alone: a mismatch is told, a
    // password set re-keys the file and ends the program.
    void aCompanyPasswordSetOnTheBackupTabEndsTheProgram() {
        QTemporaryDir dir;
        Company company(dir);
        const CurrentCompany current{.cui = "RO1",
                                     .databaseFileName = "RO1.db",
                                     .localDatabasePath = company.root / "RO1.db",
                                     .settingsFile = company.root / "RO1.ini"};
        // The password model needs an open CompanyConnection on the same file, opened with the
        // current password "pw".
        CompanyConnection connection(current, "pw", company.prompter);
        QCOMPARE(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
        CompanyPasswordModel password(connection, "pw", company.prompter);
        // The window calls this factory with its own callback that ends the program. The panel
        // gets that callback and the password model captured by reference.
        company.window->setCompanyPasswordPanel([&password](std::function<void()> end) {
            return new CompanyPasswordPanel(password, std::move(end));
        });
        QSignalSpy ended(company.window.get(), &FrmConfigurare::programMustEnd);
        company.window->openOn(ConfigurationModel::Tab::Backup);
        company.window->show();
        company.window->activateWindow();
        // Alt mnemonics reach the buttons and boxes only when the window is active, so the test
        // waits for activation rather than mere exposure.
        QVERIFY(QTest::qWaitForWindowActive(company.window.get()));

        auto* remove = company.child<QPushButton>("cmdEliminaParola");
        QVERIFY(remove->isVisible());
        // The remove button is shown but disabled in this setup.
        QVERIFY(!remove->isEnabled());
        auto* fresh = company.child<QLineEdit>("txtParolaNoua");
        auto* confirmation = company.child<QLineEdit>("txtConfirmareParola");
        QCOMPARE(fresh->echoMode(), QLineEdit::Password);
        QCOMPARE(confirmation->echoMode(), QLineEdit::Password);
        // Alt+N moves focus to the new-password box through its label's mnemonic. The same holds
        // for Alt+O and the confirmation box.
        QTest::keyClick(company.window.get(), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), fresh);
        QTest::keyClicks(fresh, QStringLiteral("Noua-1"));
        QTest::keyClick(company.window.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), confirmation);
        QTest::keyClicks(confirmation, QStringLiteral("Noua-2"));
        // A mnemonic clicks its button a moment later.
        QTest::keyClick(company.window.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(company.prompter.messages(),
                     std::vector<std::string>{CompanyPasswordModel::kMismatch});
        // After a mismatch the program goes on. Only the mismatch message is recorded and
        // programMustEnd has not been emitted.
        QCOMPARE(ended.count(), 0);

        confirmation->clear();
        QTest::keyClicks(confirmation, QStringLiteral("Noua-1"));
        QTest::keyClick(company.window.get(), Qt::Key_S, Qt::AltModifier);
        // With matching passwords the file is re-keyed and programMustEnd fires exactly once. The
        // last message is kChanged and the window is hidden.
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(company.prompter.messages().back(), std::string(CompanyPasswordModel::kChanged));
        QVERIFY(!company.window->isVisible());
        // The test's own handle on the old key is closed before the file is reopened.
        company.db.reset();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::open(company.root / "RO1.db", "pw"));
        // Opening with the new password must not throw. A thrown DatabaseError here fails the
        // test.
        Database::open(company.root / "RO1.db", "Noua-1");
        // password and connection were declared after company and die first, while the factory
        // captured password by reference. Resetting the window now removes it before they go.
        company.window.reset();
    }

    // A company on a server shows where it is in the backup tab's database frame, even without
    // the advanced switch; its address is edited from the keyboard, a box refused is told by
    // name, and an address where the company answers is written and ends the program.
    void aCompanyOnAServerShowsItsAddressAndSavesItBack() {
        QTemporaryDir dir;
        Company company(dir);
        const fs::path ini = company.root / "RO1.ini";
        // The stored address carries the certificate path percent-encoded. The certificate box
        // shows it decoded as /etc/ca.crt.
        const std::string stored =
            "postgresql://ana@old.firma.ro:5432/firme?sslmode=verify-full&sslrootcert=%2Fetc%2F"
            "ca.crt";
        // Mod=Server marks the company as living on a server. That alone makes the database frame
        // visible on the backup tab.
        IniFile::INIwrite(ini, "DbConnect", "Mod", "Server");
        IniFile::INIwrite(ini, "DbConnect", "Server", stored);
        QSignalSpy ended(company.window.get(), &FrmConfigurare::programMustEnd);
        company.window->openOn(ConfigurationModel::Tab::Backup);
        company.window->show();
        company.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(company.window.get()));

        QVERIFY(company.child<QWidget>("fraDbConnect")->isVisible());
        QVERIFY(company.child<QRadioButton>("optServer")->isChecked());
        QVERIFY(!company.child<QRadioButton>("optLocal")->isChecked());
        QVERIFY(company.child<QWidget>("fraServer")->isVisible());
        auto* host = company.child<QLineEdit>("txtServerHost");
        auto* port = company.child<QLineEdit>("txtServerPort");
        auto* database = company.child<QLineEdit>("txtServerBaza");
        auto* user = company.child<QLineEdit>("txtServerUtilizator");
        auto* mode = company.child<QComboBox>("cboServerSsl");
        auto* root = company.child<QLineEdit>("txtServerCertificat");
        QCOMPARE(host->text(), QStringLiteral("old.firma.ro"));
        QCOMPARE(port->text(), QStringLiteral("5432"));
        QCOMPARE(database->text(), QStringLiteral("firme"));
        QCOMPARE(user->text(), QStringLiteral("ana"));
        QCOMPARE(mode->currentText(), QStringLiteral("verify-full"));
        QCOMPARE(root->text(), QStringLiteral("/etc/ca.crt"));
        QVERIFY(root->isEnabled());

        // Each field is reached by its Alt mnemonic and must take focus, then Ctrl+A makes the new
        // text replace the old. A failing QCOMPARE here leaves only the lambda, but the failure is
        // still recorded.
        const auto type = [&company](Qt::Key mnemonic, QLineEdit* box, const QString& text) {
            QTest::keyClick(company.window.get(), mnemonic, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
        };
        // Port 70000 is outside the valid port range (0 to 65535). The save through Alt+E is
        // refused with a message that names the port field, and the INI keeps the old address.
        type(Qt::Key_P, port, QStringLiteral("70000"));
        QTest::keyClick(company.window.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(company.prompter.messages().size(), std::size_t{1});
        QVERIFY2(company.prompter.messages()[0].find("Portul serverului") != std::string::npos,
                 company.prompter.messages()[0].c_str());
        QCOMPARE(IniFile::INIread(ini, "DbConnect", "Server"), stored);
        // The boxes keep what was typed, for the user to correct.
        QCOMPARE(port->text(), QStringLiteral("70000"));

        QTest::keyClick(company.window.get(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), mode);
        // Home selects the first SSL mode, "disable". That mode disables the root certificate box.
        QTest::keyClick(mode, Qt::Key_Home);
        QCOMPARE(mode->currentText(), QStringLiteral("disable"));
        QVERIFY(!root->isEnabled());

        // Everything above runs without a server. Only the successful save needs one.
        if (!ServerDatabase::available()) QSKIP("no test server");
        ServerDatabase server;
        {
            Database db = server.connect();
            CompanySchema::layOutOnServer(db, "Pe server", "RO1", {});
        }
        const ServerAddress moved = ServerAddress::read(server.uri());
        type(Qt::Key_V, host, QString::fromStdString(moved.host()));
        type(Qt::Key_P, port, QString::number(moved.port()));
        type(Qt::Key_D, database, QString::fromStdString(moved.database()));
        type(Qt::Key_U, user, QString::fromStdString(moved.user()));
        // Saving an address where the company answers writes Mod and Server to the INI and ends
        // the program once.
        QTest::keyClick(company.window.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(IniFile::INIread(ini, "DbConnect", "Mod"), std::string("Server"));
        const ServerAddress written =
            ServerAddress::read(IniFile::INIread(ini, "DbConnect", "Server"));
        QCOMPARE(written.host(), moved.host());
        QCOMPARE(written.port(), moved.port());
        QCOMPARE(written.database(), moved.database());
        QCOMPARE(written.user(), moved.user());
        QCOMPARE(written.sslMode(), std::string("disable"));
        // The certificate box was disabled by the "disable" mode, so no root certificate is
        // written.
        QVERIFY(written.sslRootCert().empty());
        QCOMPARE(company.prompter.shown().back().title, std::string("Inchide Quorint"));
        // server was declared after company and is destroyed first, so the window goes while it
        // still exists.
        company.window.reset();
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmConfigurare)
#include "tst_frmConfigurare.moc"

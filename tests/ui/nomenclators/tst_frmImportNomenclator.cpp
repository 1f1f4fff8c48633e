/*
 * Tests the CSV import window that Alt+R opens over FrmNomenclator, with a fresh company database
 * for every test. init creates the database with a single VAT rate and a ScriptedPrompter; cleanup
 * fails the test on any unexpected prompt or unused queued answer, then closes the database before
 * deleting its directory. Each test writes a CSV file, opens the nomenclator on a tab, and inside
 * inImportWindow drives the import window through its Alt keys, checking the preview, column
 * mappings, problem label and result list before the stored rows are queried. The file dialog is
 * answered by queuing a path on the prompter.
 */
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "../support/ScreenFit.h"
#include "../support/ShownWindows.h"
#include "Files.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "ui/nomenclators/FrmImportNomenclator.h"
#include "ui/nomenclators/FrmNomenclator.h"

namespace quorint::test {

// Collects the text of each row in order, so a whole QListWidget can be compared in one QCOMPARE.
QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
    return items;
}

class TstFrmImportNomenclator : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempDir> dir_;
    std::optional<Database> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;

    // Writes the bytes to name inside the temporary directory and returns the full path as text,
    // the same form that lblFisier is compared with.
    QString file(const char* name, const std::string& bytes) {
        Files::write(dir_->path() / name, bytes);
        return QString::fromStdString((dir_->path() / name).string());
    }

    // Returns null when the window never becomes active, so callers QVERIFY the result; the Alt
    // shortcuts sent later depend on an active window.
    std::unique_ptr<FrmNomenclator> nomenclator(NomenclatorModel::Tab tab) {
        auto window = std::make_unique<FrmNomenclator>(*db_, *prompter_);
        window->showTab(tab);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
        return window;
    }

    // The import window that Alt+R opens over `window`, given to `act` and closed with Escape;
    // false when it never showed.
    static bool inImportWindow(QWidget* window, std::function<void(FrmImportNomenclator*)> act) {
        // shown is set only after act returns, so a failed check anywhere in the handler leaves it
        // false and the wait below reports false.
        bool shown = false;
        // The handler is registered before the key that opens the window is sent.
        whenShown<FrmImportNomenclator>([&](FrmImportNomenclator* import) {
            // The window under it may still be taking an activation it asked for before.
            QTest::qWait(100);
            import->activateWindow();
            // A failed QVERIFY here returns only from the lambda, skipping act, the flag and the
            // Escape.
            QVERIFY(QTest::qWaitForWindowActive(import));
            act(import);
            shown = true;
            // Escape closes the import window, so the test continues with the nomenclator
            // underneath.
            QTest::keyClick(import, Qt::Key_Escape);
        });
        // An Alt letter clicks its button a moment later, as a press shows.
        QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
        // qWaitFor keeps the event loop running until the handler has run or the default timeout
        // expires.
        return QTest::qWaitFor([&shown] { return shown; });
    }

  private slots:
    // Every test gets a new directory and database; the single rate 19, Normala is what the second
    // test's imported products end up as, "19% - Normala".
    void init() {
        dir_ = std::make_unique<TempDir>();
        CompanySchema::Creaza_Baza_Date_Firma(dir_->path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_->path() / "RO1.db", "pw"));
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        VatRateStore(*db_).replaceAll({VatRateRow{
            .DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
    }
    // The checks run before the resets, and db_ is reset before dir_ so that the database is
    // closed before its directory is removed.
    void cleanup() {
        QCOMPARE(prompter_->unexpected(), std::vector<std::string>{});
        QVERIFY(prompter_->allAnswersUsed());
        db_.reset();
        dir_.reset();
    }

    // Reads a semicolon file with a header and three rows; an import without a name column is
    // refused, the name is then mapped by keys, and two clients are imported while the third is
    // skipped as a duplicate of the first, whose name differs only in case.
    void importsClientsWithAColumnChosenByKeys() {
        const QString csv = file("clienti.csv",
                                 "\xEF\xBB\xBF"
                                 "Titular;CUI;Adresa;Judet\r\n"
                                 "Agro SRL;RO18547290;Str. 1;Cluj\r\n"
                                 "Beta SRL;12345674;Str. 2;Iasi\r\n"
                                 "agro srl;;;\r\n");
        auto window = nomenclator(NomenclatorModel::Tab::Clienti);
        QVERIFY(window);
        auto* list = window->findChild<QTableView*>("ListView1");
        QVERIFY(inImportWindow(window.get(), [&](FrmImportNomenclator* import) {
            QCOMPARE(import->objectName(), QStringLiteral("frmImportNomenclator"));
            QCOMPARE(import->windowTitle(), QStringLiteral("Import clienti din CSV"));
            QVERIFY(fitsASmallScreen(*import));
            auto* encoding = import->findChild<QComboBox*>("cboCodificare");
            // The encoding box is disabled while no file has been chosen.
            QVERIFY(!encoding->isEnabled());

            // The queued path answers the file dialog that Alt+F opens.
            prompter_->answerPath(csv.toStdString());
            QTest::keyClick(import, Qt::Key_F, Qt::AltModifier);
            QTRY_COMPARE(import->findChild<QLabel*>("lblFisier")->text(), csv);
            QCOMPARE(encoding->currentText(), QStringLiteral("UTF-8"));
            QCOMPARE(import->findChild<QComboBox*>("cboSeparator")->currentText(),
                     QStringLiteral("punct si virgula (;)"));
            auto* preview = import->findChild<QTableWidget*>("tblPrevizualizare");
            // Three data rows follow the header; the vertical header numbers them from 2, so the
            // numbers match the file's lines, and row 4 is the agro srl line named in the result
            // below.
            QCOMPARE(preview->rowCount(), 3);
            QCOMPARE(preview->horizontalHeaderItem(0)->text(), QStringLiteral("Titular"));
            QCOMPARE(preview->verticalHeaderItem(0)->text(), QStringLiteral("2"));
            QCOMPARE(preview->item(1, 1)->text(), QStringLiteral("12345674"));
            auto* name = import->findChild<QComboBox*>("cboClientNume");
            // No header is preselected for the name, while CUI and Judet are preselected for their
            // fields.
            QCOMPARE(name->currentText(), QStringLiteral("(nicio coloana)"));
            QCOMPARE(import->findChild<QComboBox*>("cboClientCodFiscal")->currentText(),
                     QStringLiteral("CUI"));
            QCOMPARE(import->findChild<QComboBox*>("cboClientJudet")->currentText(),
                     QStringLiteral("Judet"));

            // Without a name column the import is refused.
            QTest::keyClick(import, Qt::Key_I, Qt::AltModifier);
            QTRY_COMPARE(prompter_->messages(),
                         std::vector<std::string>{"Alegeti coloana campului \"Nume\" !"});
            // Alt+N puts the focus on the name box so that Down can change it, and Down picks the
            // first real column, Titular.
            QTest::keyClick(import, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), name);
            QTest::keyClick(name, Qt::Key_Down);
            QCOMPARE(name->currentText(), QStringLiteral("Titular"));
            // Enter reaches the default button, "Importa".
            QTest::keyClick(name, Qt::Key_Return);
            auto* result = import->findChild<QListWidget*>("lstRezultat");
            // Two imported and one skipped: the name on row 4 equals the one on row 2 apart from
            // case.
            QCOMPARE(itemsOf(result),
                     (QStringList{"Clienti importati: 2; sariti ca dubluri: 1.",
                                  "Randul 4: agro srl - acelasi nume ca randul 2"}));
            // After an import the focus moves to the result list.
            QCOMPARE(QApplication::focusWidget(), result);
            QVERIFY(import->imported());
        }));
        // Back in the nomenclator, the client list has been reloaded and shows both new rows.
        QCOMPARE(list->model()->rowCount(), 2);
        // Ordered by ID, the stored rows keep the file's order, and the skipped row never reaches
        // the table.
        QCOMPARE(Rows::select(*db_,
                              "SELECT ClientNume, ClientCodFiscal, ClientSediu, ClientJudet "
                              "FROM tblDateClienti ORDER BY ID"),
                 (std::vector<Rows::Row>{{"Agro SRL", "RO18547290", "Str. 1", "Cluj"},
                                         {"Beta SRL", "12345674", "Str. 2", "Iasi"}}));
    }

    // Checks the detected encoding, the error shown when UTF-8 is forced on this file, and that a
    // wrong separator collapses the file into one column and clears the mappings until the right
    // separator is chosen again.
    void encodingAndSeparatorAreChangedByKeys() {
        // "Pâine de casă" and "Brânză" as Windows-1250 writes them.
        const QString csv = file("produse.csv",
                                 "Denumire;UM;Pret;Cota TVA\r\n"
                                 "P\xE2ine de cas\xE3;buc;3.50;19\r\n"
                                 "Br\xE2nz\xE3;kg;30;19%\r\n");
        auto window = nomenclator(NomenclatorModel::Tab::Produse);
        QVERIFY(window);
        QVERIFY(inImportWindow(window.get(), [&](FrmImportNomenclator* import) {
            QCOMPARE(import->windowTitle(), QStringLiteral("Import produse din CSV"));
            prompter_->answerPath(csv.toStdString());
            QTest::keyClick(import, Qt::Key_F, Qt::AltModifier);
            // Waiting until the queued path has been used shows that the file dialog was answered
            // and the file read.
            QTRY_VERIFY(prompter_->allAnswersUsed());
            auto* encoding = import->findChild<QComboBox*>("cboCodificare");
            auto* separator = import->findChild<QComboBox*>("cboSeparator");
            auto* preview = import->findChild<QTableWidget*>("tblPrevizualizare");
            auto* problem = import->findChild<QLabel*>("lblProblema");
            QCOMPARE(encoding->currentText(), QStringLiteral("Windows-1250"));
            QCOMPARE(preview->item(0, 0)->text(), QStringLiteral("Pâine de casă"));
            QVERIFY(!problem->isVisible());

            QTest::keyClick(import, Qt::Key_C, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), encoding);
            QTest::keyClick(encoding, Qt::Key_Down);
            QCOMPARE(encoding->currentText(), QStringLiteral("Windows-1252"));
            // Switching to Windows-1252 decodes the preview again, changing the last letter of
            // Brânză as shown.
            QCOMPARE(preview->item(1, 0)->text(), QStringLiteral("Brânzã"));
            QTest::keyClick(encoding, Qt::Key_Home);
            QCOMPARE(encoding->currentText(), QStringLiteral("UTF-8"));
            QVERIFY(problem->isVisible());
            QCOMPARE(problem->text(),
                     QStringLiteral("Linia 2 nu este text UTF-8 (octetul 0xE2): alegeti "
                                    "codificarea Windows-1250 sau Windows-1252."));
            QCOMPARE(preview->rowCount(), 0);
            // Down from UTF-8 goes back to Windows-1250, the entry between UTF-8 and Windows-1252,
            // so the import below reads the names correctly.
            QTest::keyClick(encoding, Qt::Key_Down);

            QTest::keyClick(import, Qt::Key_S, Qt::AltModifier);
            // Down from the semicolon picks the comma, which this file does not use, so the
            // preview has one column and the product name loses its mapping; Up restores four
            // columns and the Cota TVA mapping.
            QTest::keyClick(separator, Qt::Key_Down);
            QCOMPARE(separator->currentText(), QStringLiteral("virgula (,)"));
            QCOMPARE(preview->columnCount(), 1);
            QCOMPARE(import->findChild<QComboBox*>("cboDenumireProdus")->currentText(),
                     QStringLiteral("(nicio coloana)"));
            QTest::keyClick(separator, Qt::Key_Up);
            QCOMPARE(preview->columnCount(), 4);
            QCOMPARE(import->findChild<QComboBox*>("cboCotaTVA")->currentText(),
                     QStringLiteral("Cota TVA"));

            QTest::keyClick(import, Qt::Key_I, Qt::AltModifier);
            QTRY_COMPARE(itemsOf(import->findChild<QListWidget*>("lstRezultat")),
                         QStringList{"Produse importate: 2; sarite ca dubluri: 0."});
        }));
        QCOMPARE(window->findChild<QTableView*>("ListView2")->model()->rowCount(), 2);
        // Both 19 and 19% in the file are stored as the rate text "19% - Normala", built from the
        // one rate that init added.
        QCOMPARE(Rows::select(*db_, "SELECT DenumireProdus, CotaTVA FROM tblNomenclator"),
                 (std::vector<Rows::Row>{{"Pâine de casă", "19% - Normala"},
                                         {"Brânză", "19% - Normala"}}));
        QVERIFY(prompter_->messages().empty());
    }

    // A file with an unclosed quote is reported in the problem label; a readable file with an
    // invalid fiscal code is refused as a whole, leaving the window open, no result rows and
    // nothing stored.
    void aFaultyFileIsRefusedAndTheWindowStays() {
        const QString csv = file("clienti.csv", "Nume,CUI\nAgro SRL,RO18547291\n");
        // The quote opened on row 2 is never closed, which the message places at row 2, column 1.
        const QString broken = file("stricat.csv", "Nume,CUI\n\"Agro,1\n");
        auto window = nomenclator(NomenclatorModel::Tab::Clienti);
        QVERIFY(window);
        QVERIFY(inImportWindow(window.get(), [&](FrmImportNomenclator* import) {
            auto* problem = import->findChild<QLabel*>("lblProblema");
            prompter_->answerPath(broken.toStdString());
            QTest::keyClick(import, Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(problem->isVisible());
            QCOMPARE(problem->text(),
                     QStringLiteral("Randul 2, coloana 1: ghilimelele deschise nu "
                                    "se mai inchid pana la sfarsitul fisierului."));

            // Choosing a good file afterwards hides the problem label again.
            prompter_->answerPath(csv.toStdString());
            QTest::keyClick(import, Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(!problem->isVisible());
            QTest::keyClick(import, Qt::Key_I, Qt::AltModifier);
            QTRY_COMPARE(prompter_->messages(),
                         std::vector<std::string>{
                             "Importul a fost refuzat; nu s-a importat nimic. Corectati fisierul:\n"
                             "\nRandul 2, coloana \"CUI\": codul fiscal \"RO18547291\" nu este "
                             "valid: cifra de control nu corespunde."});
            // A refused import keeps the window open, so the file can be corrected and chosen
            // again.
            QVERIFY(import->isVisible());
            QCOMPARE(import->findChild<QListWidget*>("lstRezultat")->count(), 0);
            QVERIFY(!import->imported());
        }));
        // The count comes back as the text "0", like every value Rows::select returns.
        QCOMPARE(Rows::select(*db_, "SELECT COUNT(*) FROM tblDateClienti"),
                 (std::vector<Rows::Row>{{"0"}}));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmImportNomenclator)
#include "tst_frmImportNomenclator.moc"

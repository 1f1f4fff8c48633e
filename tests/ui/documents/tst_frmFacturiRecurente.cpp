/*
 * Tests the recurring-invoice window. It covers adding a schedule by keyboard mnemonics alone,
 * opening the window on an existing invoice, refusing a bad day of the month, issuing, deleting
 * after a question, and loading a row back to change it. init creates a company database with one
 * VAT rate, two invoice series and one client. It then registers one invoice through
 * DocumentEditor, so the window has a real document ID to start from. open() builds the window
 * with an issue callback that counts runs and rewrites EmisPanaLa, whose effect the list shows
 * after Emite. cleanup requires that the scripted prompter met no unexpected prompt and used every
 * queued answer.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <optional>

#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"
#include "ui/documents/FrmFacturiRecurente.h"

namespace quorint::test {

// Whole on a 1366x768 screen, with room for the title bar and a panel.
bool fitsASmallScreen(const QWidget& window) {
    // The limits are 1366 − 16 = 1350 px wide and 768 − 48 − 40 = 680 px high. The window must
    // also be at least its own minimum size hint, so nothing is squeezed to fit.
    return window.width() <= 1366 - 16 && window.height() <= 768 - 48 - 40 &&
           window.minimumSizeHint().width() <= window.width() &&
           window.minimumSizeHint().height() <= window.height();
}

// Every cell of the row must hold an item, because QTableWidget::item returns null for an empty
// cell.
QStringList rowOf(const QTableWidget* list, int row) {
    QStringList cells;
    for (int column = 0; column < list->columnCount(); ++column) {
        cells << list->item(row, column)->text();
    }
    return cells;
}

class TstFrmFacturiRecurente : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempDir> dir_;
    std::optional<Database> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    // The clock's day of the month, 5, becomes the window's default day and start date.
    FixedClock clock_{2025, 1, 5, 9, 0, 0};
    // ID of the invoice registered in init, which open() passes so the window fills in its series
    // and number.
    std::int64_t invoice_ = 0;
    // Counts calls of the issue callback. init sets it back to zero for each test.
    int issued_ = 0;

    std::unique_ptr<FrmFacturiRecurente> open(std::optional<std::int64_t> invoice) {
        // The callback bumps issued_ and sets EmisPanaLa on every row of the table. After Emite,
        // the list therefore shows a new issued-until date and a later next date.
        auto window = std::make_unique<FrmFacturiRecurente>(*db_, *prompter_, clock_, [this] {
            ++issued_;
            db_->execute("UPDATE qxFacturaRecurenta SET EmisPanaLa = '2025-01-15'");
        });
        // start(nullopt) opens with empty invoice fields. start(ID) fills in series and number
        // from that document.
        window->start(invoice);
        window->show();
        window->activateWindow();
        // Returns null when activation times out, so each test stops at its QVERIFY(window)
        // instead of typing into an inactive window.
        if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
        return window;
    }

    template <typename T>
    static T* child(QWidget* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // Alt and a letter; a button clicks a moment later, as a press shows.
    static void alt(QWidget* window, Qt::Key letter) {
        QTest::keyClick(window, letter, Qt::AltModifier);
    }

  private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        CompanySchema::Creaza_Baza_Date_Firma(dir_->path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_->path() / "RO1.db", "pw"));
        // Any prompt text is accepted here. The yes or no answers come from answerYes and
        // answerNo, queued before the step that asks.
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        VatRateStore(*db_).replaceAll({VatRateRow{
            .DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
        DocumentSeriesStore series(*db_);
        // FCT is the active series, so the invoice registered below is FCT 1. B is added second
        // and shows last in the issuing-series combo.
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "FCT",
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Factura", .FurnizorSerieDocument = "B"});
        ClientStore(*db_).add({.ClientNume = "Agro Nord SRL", .ClientEmail = "a@agro.ro"});
        DocumentEditor editor(*db_, clock_, *prompter_);
        editor.Populeaza_Furnizor();
        editor.open(DocumentEditor::EntryPoint::Mnu_factura);
        editor.parties().client().setName("Agro Nord SRL");
        editor.setProdus("Mentenanta");
        editor.lines().setCantitate("1");
        editor.lines().setPretUM("100");
        editor.lines().selectCotaTVA(std::size_t{0});
        QVERIFY(editor.lines().Adauga().done);
        // Registering asks a question, and the queued Yes lets cmdInregistrare_Click finish.
        prompter_->answerYes();
        QVERIFY(editor.cmdInregistrare_Click().done);
        // max(ID) picks the newest document, the invoice just registered.
        invoice_ = std::stoll(*Rows::select(*db_, "SELECT max(ID) FROM tblDocumente")[0][0]);
        // Forgets the prompts from setup, so that cleanup and each test judge only the test's own.
        prompter_->clear();
        issued_ = 0;
    }
    void cleanup() {
        // Runs after every test. A prompt the script did not expect, or a queued answer never
        // used, fails it.
        QCOMPARE(prompter_->unexpected(), std::vector<std::string>{});
        QVERIFY(prompter_->allAnswersUsed());
        // The database closes before the temporary directory is removed.
        db_.reset();
        dir_.reset();
    }

    void addsARecurringInvoiceTypedByKeys() {
        auto window = open(std::nullopt);
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("frmFacturiRecurente"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Facturi recurente"));
        QVERIFY(fitsASmallScreen(*window));
        auto* list = child<QTableWidget>(window.get(), "lstFacturiRecurente");
        QCOMPARE(list->rowCount(), 0);
        auto* day = child<QLineEdit>(window.get(), "txtZiuaLunii");
        QCOMPARE(day->text(), QStringLiteral("5"));
        QCOMPARE(child<QDateEdit>(window.get(), "dtpDataInceput")->date(), QDate(2025, 1, 5));

        // Focus starts on the series box. Each Alt mnemonic then moves focus, which is why keys go
        // to focusWidget rather than to a stored pointer.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(window.get(), "txtSerieFactura"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FCT"));
        alt(window.get(), Qt::Key_N);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        alt(window.get(), Qt::Key_Z);
        QCOMPARE(QApplication::focusWidget(), day);
        // Ctrl+A selects the preset 5, so typing replaces it with 31.
        QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(day, QStringLiteral("31"));
        alt(window.get(), Qt::Key_L);
        // The same select-all replaces the interval box's value with 3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        alt(window.get(), Qt::Key_I);
        auto* series = child<QComboBox>(window.get(), "cboSerieEmitere");
        QCOMPARE(QApplication::focusWidget(), series);
        QTest::keyClick(series, Qt::Key_End);
        QCOMPARE(series->currentText(), QStringLiteral("B"));
        auto* mail = child<QCheckBox>(window.get(), "chkTrimiteEmail");
        // QTRY_ is used because the toggle lands after the key event has returned.
        alt(window.get(), Qt::Key_E);
        QTRY_VERIFY(mail->isChecked());
        alt(window.get(), Qt::Key_P);
        auto* end = child<QCheckBox>(window.get(), "chkDataSfarsit");
        // Ticking the end-date box enables its date editor, which still holds the start date.
        QTRY_VERIFY(end->isChecked());
        QVERIFY(child<QDateEdit>(window.get(), "dtpDataSfarsit")->isEnabled());

        // Enter reaches the default button, "Adauga".
        QTest::keyClick(series, Qt::Key_Return);
        QCOMPARE(list->rowCount(), 1);
        // The columns run number, client, series, currency, day, interval, start, end,
        // issued-until, next issue and email. Nothing has been issued yet, and with day 31 and the
        // end date on the start date, the next-issue cell is empty.
        QCOMPARE(rowOf(list, 0), (QStringList{"1", "Agro Nord SRL", "B", "RON", "31", "3",
                                              "05.01.2025", "05.01.2025", "", "", "da"}));
        // The table keeps ISO dates and the email flag as 1, while the list shows dd.MM.yyyy and
        // da.
        QCOMPARE(Rows::select(*db_,
                              "SELECT SerieDocument, ZiuaLunii, IntervalLuni, DataInceput, "
                              "DataSfarsit, TrimiteEmail FROM qxFacturaRecurenta"),
                 (std::vector<Rows::Row>{{"B", "31", "3", "2025-01-05", "2025-01-05", "1"}}));
        QVERIFY(prompter_->messages().empty());
    }

    void anInvoiceChosenInTheReportsComesFilledIn() {
        auto window = open(invoice_);
        QVERIFY(window);
        QCOMPARE(child<QLineEdit>(window.get(), "txtSerieFactura")->text(), QStringLiteral("FCT"));
        QCOMPARE(child<QLineEdit>(window.get(), "txtNumarFactura")->text(), QStringLiteral("1"));
        auto* day = child<QLineEdit>(window.get(), "txtZiuaLunii");
        // Series and number come in filled, so focus starts on the day.
        QCOMPARE(QApplication::focusWidget(), day);

        // A day that is none is refused and the window stays as it was.
        QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(day, QStringLiteral("0"));
        // Return in the day box reaches the add button. A day of 0 is refused with the message and
        // adds no row.
        QTest::keyClick(day, Qt::Key_Return);
        QCOMPARE(prompter_->messages(),
                 std::vector<std::string>{"Ziua lunii este un numar de la 1 la 31 !"});
        auto* list = child<QTableWidget>(window.get(), "lstFacturiRecurente");
        QCOMPARE(list->rowCount(), 0);
        // Backspace removes the 0, leaving the box empty for 10.
        QTest::keyClick(day, Qt::Key_Backspace);
        QTest::keyClicks(day, QStringLiteral("10"));
        QTest::keyClick(day, Qt::Key_Return);
        QCOMPARE(list->rowCount(), 1);
        // With day 10 and the clock on day 5, the next issue falls on day 10 of the same month.
        QCOMPARE(list->item(0, 9)->text(), QStringLiteral("10.01.2025"));

        // "Emite": the run the window was given, then the list read again.
        alt(window.get(), Qt::Key_M);
        // The callback has set issued-until to the 15th, so the next issue moves to day 10 of the
        // following month.
        QTRY_COMPARE(issued_, 1);
        QCOMPARE(list->item(0, 8)->text(), QStringLiteral("15.01.2025"));
        QCOMPARE(list->item(0, 9)->text(), QStringLiteral("10.02.2025"));

        // Delete on the list asks; No keeps it, Yes deletes it.
        alt(window.get(), Qt::Key_R);
        QCOMPARE(QApplication::focusWidget(), list);
        // Each Delete asks once. The queued No keeps the row. The queued Yes removes it from the
        // list and the table, and with no row left the delete button is disabled.
        prompter_->answerNo();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->rowCount(), 1);
        prompter_->answerYes();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!child<QPushButton>(window.get(), "cmdSterge")->isEnabled());
        QCOMPARE(prompter_->shown().back().title, "Stergere factura recurenta");
        QCOMPARE(Rows::select(*db_, "SELECT count(*) FROM qxFacturaRecurenta"),
                 (std::vector<Rows::Row>{{"0"}}));
    }

    void enterOnARowBringsItBackToBeChanged() {
        auto window = open(invoice_);
        QVERIFY(window);
        auto* day = child<QLineEdit>(window.get(), "txtZiuaLunii");
        // Adds the prefilled invoice with the default day, 5.
        QTest::keyClick(day, Qt::Key_Return);
        auto* list = child<QTableWidget>(window.get(), "lstFacturiRecurente");
        QCOMPARE(list->rowCount(), 1);
        auto* modify = child<QPushButton>(window.get(), "cmdModifica");
        // Modifica stays disabled until a row has been loaded back into the fields.
        QVERIFY(!modify->isEnabled());

        // Enter on the row: its fields come back, the day ready to be typed over; Enter there
        // still adds, Alt+O changes the chosen one.
        alt(window.get(), Qt::Key_R);
        QCOMPARE(QApplication::focusWidget(), list);
        // The number is emptied first, so the check below shows it is really refilled from the
        // row.
        child<QLineEdit>(window.get(), "txtNumarFactura")->clear();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), day);
        QCOMPARE(child<QLineEdit>(window.get(), "txtNumarFactura")->text(), QStringLiteral("1"));
        QVERIFY(modify->isEnabled());
        // The frame title names the row being edited.
        QVERIFY(child<QWidget>(window.get(), "fraAdauga")
                    ->property("title")
                    .toString()
                    .startsWith(QStringLiteral("Factura recurenta nr. 1 (Agro Nord SRL)")));
        QTest::keyClicks(day, QStringLiteral("20"));
        alt(window.get(), Qt::Key_L);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        // Alt+O changes the chosen row in place: still one row, day 20, interval 2, no end date,
        // email nu, and a next issue on the 20th. Focus then returns to the list.
        alt(window.get(), Qt::Key_O);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(rowOf(list, 0), (QStringList{"1", "Agro Nord SRL", "FCT", "RON", "20", "2",
                                              "05.01.2025", "", "", "20.01.2025", "nu"}));
        QVERIFY(prompter_->messages().empty());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmFacturiRecurente)
#include "tst_frmFacturiRecurente.moc"

/*
 * Drives FrmRapoarte, a reports window with tabs of document lists and of collections, over a
 * company holding four FCT invoices of three kinds, one cancelled, and a proforma, under a clock
 * fixed at 10.02.2026. Fixture stores the data first, then builds a ReportsWindow that joins the
 * RapoarteModel and the window, gives it a recording prompter and a ModalPrompter for questions,
 * and keeps the e-mails sent from rows. Slots show the window and work it as a user would, with
 * clicks at row centres, arrow keys and Alt letters, then check the list's cells by column
 * heading, the row buttons placed beside the chosen row, the database and the files the prompter
 * recorded as opened.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <span>

#include "../support/Controls.h"
#include "../support/MenuTexts.h"
#include "../support/ReportsWindow.h"
#include "Files.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/efactura/EfacturaExport.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"
#include "ui/reports/FrmRapoarte.h"

namespace quorint::test {

class TstFrmRapoarte : public QObject {
    Q_OBJECT

  private:
    // Four invoices of three kinds, one of them cancelled, and a proforma.
    static bool store(PrintCompany& company) {
        // Each tuple holds document type, number, client, total and the cancelled flag.
        for (const auto& [type, number, client, total, cancelled] :
             {std::tuple{"Factura", "12", "Alfa SRL", "119.00", false},
              std::tuple{"Factura", "100", "Beta SRL", "238.00", false},
              std::tuple{"Factura storno", "13", "Alfa SRL", "-119.00", false},
              std::tuple{"Factura", "7", "SC FCT1 SRL", "10.00", true},
              std::tuple{"Proforma", "20", "Gama SRL", "50.00", false}}) {
            DocumentRow row = PrintCompany::invoice();
            row.TipDocument = type;
            row.SerieDocument = "FCT";
            row.NumarDocument = number;
            row.ClientNume = client;
            row.TotalValoareValuta_Ron = total;
            row.ProdusTotalGENERAL = total;
            row.RestDePlata = total;
            // FCT7 is the one cancelled document.
            row.Anulat = cancelled;
            // One line with quantity 1 at the document's total.
            company.add(row, {PrintCompany::line("Surub", "1", total)});
        }
        return true;
    }

    // Asks as a message box does: a window of its own takes the focus while the question is
    // up and gives it back to the window that asked; the answers are the script's.
    class ModalPrompter final : public Prompter {
      public:
        // Keeps a reference, so the script must outlive this prompter.
        explicit ModalPrompter(ScriptedPrompter& answers) : answers_(answers) {}
        void showMessage(MessageIcon icon, const std::string& text,
                         const std::string& title) override {
            // The focus is taken before the answer is given, as with a real box that is open while
            // the user reads it.
            takeFocus();
            answers_.showMessage(icon, text, title);
        }
        bool askYesNo(MessageIcon icon, const std::string& text,
                      const std::string& title) override {
            takeFocus();
            return answers_.askYesNo(icon, text, title);
        }
        std::optional<std::string> chooseOpenFile(const std::string& title,
                                                  const std::string& filter) override {
            // Choosing a file, a save path or a folder only forwards; no box takes the focus.
            return answers_.chooseOpenFile(title, filter);
        }
        std::optional<std::string> chooseSaveFile(const std::string& title,
                                                  const std::string& suggested) override {
            return answers_.chooseSaveFile(title, suggested);
        }
        std::optional<std::string> chooseFolder(const std::string& title) override {
            return answers_.chooseFolder(title);
        }
        std::optional<std::string> askPassword(const std::string& text,
                                               const std::string& title) override {
            takeFocus();
            return answers_.askPassword(text, title);
        }
        void openWithSystemViewer(const std::string& pathOrUrl) override {
            answers_.openWithSystemViewer(pathOrUrl);
        }

      private:
        // Shows a real dialog over the active window and closes it once it has become active, so
        // the asking window loses and regains focus.
        static void takeFocus() {
            QDialog box(QApplication::activeWindow());
            // Queued with a zero delay, the check runs after exec has shown the box and entered
            // its loop.
            QTimer::singleShot(0, &box, [&box] {
                QVERIFY(QTest::qWaitForWindowActive(&box));
                box.accept();
            });
            // exec blocks until the queued lambda accepts the box.
            box.exec();
        }
        ScriptedPrompter& answers_;
    };

    struct Fixture {
        PrintCompany company;
        // Before the window, which reads its lists when it is made.
        bool stored = store(company);
        ScriptedPrompter prompter{[](const std::string&) {}};
        // Wraps the same script, so questions through it use the script's answers.
        ModalPrompter asking{prompter};
        FixedClock clock{2026, 2, 10, 9, 0, 0};
        std::vector<ReportRowActions::Mail> mails;
        // The lambda captures this, so e-mails sent from rows land in this Fixture's vector.
        ReportsWindow reports{
            company, prompter, asking, clock,
            [this](const ReportRowActions::Mail& mail) { mails.push_back(mail); }};
        // References into reports: the model and window live as long as the Fixture.
        RapoarteModel& model = reports.model;
        FrmRapoarte& window = reports.window;
    };

    // A radio button or check box takes a click on its indicator or its text, not beside them.
    static void tick(QAbstractButton* button) {
        // 6 pixels from the left at mid height lands on the indicator.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

  private slots:
    void opensOnTheInvoicesFiltersSortsAndExports() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        // The window opens on the invoices and names them in its title.
        QCOMPARE(fx.window.windowTitle(), QString("Raport Facturi"));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        // The list opens with FCT7, FCT13, FCT100 and FCT12, then two rows with no document; the
        // last is the totals row.
        QCOMPARE(column(list, "Serie document"),
                 (QStringList{"FCT7", "FCT13", "FCT100", "FCT12", "", ""}));
        QCOMPARE(column(list, "Cumparator").last(), QString("Total:"));

        // "fct1" finds FCT12, FCT13, FCT100 and the client SC FCT1 SRL.
        auto* search = child<QLineEdit>(fx.window, "txtCautare");
        search->setFocus();
        // fct10 narrows the list to FCT100 alone.
        QTest::keyClicks(search, "fct10");
        QCOMPARE(column(list, "Serie document"), (QStringList{"FCT100", "", ""}));
        // Back to fct1, all four invoices match again.
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(column(list, "Serie document"),
                 (QStringList{"FCT7", "FCT13", "FCT100", "FCT12", "", ""}));

        // The non-cancelled choice drops FCT7.
        tick(child<QRadioButton>(fx.window, "optNeanulate"));
        QCOMPARE(column(list, "Serie document"), (QStringList{"FCT13", "FCT100", "FCT12", "", ""}));

        // Two clicks on "Valoare": descending, then ascending by value.
        QHeaderView* header = list->header();
        // columnOf finds the column by its heading.
        const int value = columnOf(list, "Valoare");
        for (int click = 0; click < 2; ++click) {
            // Each click lands 5 pixels inside the section's left edge, in the header's viewport.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(value) + 5, 5));
        }
        // Ascending by value: FCT13 at -119.00, FCT12 at 119.00, FCT100 at 238.00.
        QCOMPARE(column(list, "Serie document"), (QStringList{"FCT13", "FCT12", "FCT100", "", ""}));
        // Nr.crt is renumbered in the sorted order.
        QCOMPARE(column(list, "Nr.crt").mid(0, 3), (QStringList{"1", "2", "3"}));

        // The export writes a CSV file, which the prompter records as opened.
        QTest::mouseClick(child<QPushButton>(fx.window, "cmdExport_Listview1"), Qt::LeftButton);
        QCOMPARE(fx.prompter.opened().size(), std::size_t{1});
        const std::string csv = Files::read(fx.prompter.opened().front());
        // The file keeps the list's sort and filter: FCT13 before FCT12 before FCT100, and no
        // FCT7.
        QVERIFY(csv.find("FCT13") < csv.find("FCT12"));
        QVERIFY(csv.find("FCT12") < csv.find("FCT100"));
        QVERIFY(csv.find("FCT7") == std::string::npos);
        // The export button stays usable after an export.
        QVERIFY(child<QPushButton>(fx.window, "cmdExport_Listview1")->isEnabled());
    }

    // Invoices in lei and in euro, one of each cancelled: the list ends with a bold totals row
    // per currency, lei first, each adding only the invoices of its currency that stand, and
    // the export writes the same rows. Choosing one currency brings back the one "Total:".
    void aListOfTwoCurrenciesEndsWithATotalsRowPerCurrency() {
        Fixture fx;
        // Each tuple holds number, EUR total, RON value and the cancelled flag.
        for (const auto& [number, total, ron, cancelled] :
             {std::tuple{"30", "100.00", "497.50", false}, std::tuple{"31", "20.00", "99.50", true},
              std::tuple{"32", "0.50", "2.49", false}}) {
            DocumentRow row = PrintCompany::invoice();
            row.SerieDocument = "EU";
            row.NumarDocument = number;
            row.Moneda = "EUR";
            // At 4.9750 lei per euro: 100.00 gives 497.50, 20.00 gives 99.50, 0.50 gives 2.4875,
            // stored as 2.49.
            row.CursValutar = "4.9750";
            row.TotalValoareValuta_Ron = total;
            row.ProdusTotalGENERAL = ron;
            row.RestDePlata = total;
            row.Anulat = cancelled;
            fx.company.add(row, {PrintCompany::line("Surub", "1", total)});
        }
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        auto* currency = child<QComboBox>(fx.window, "cboMoneda");
        // The window read its lists before the euro invoices were stored.
        currency->setCurrentIndex(2);
        currency->setCurrentIndex(0);

        // Cancelled EU31 and FCT7 still appear, as no cancellation filter is chosen.
        QCOMPARE(column(list, "Serie document").mid(0, 7),
                 (QStringList{"EU32", "EU31", "EU30", "FCT7", "FCT13", "FCT100", "FCT12"}));
        // After the seventh row: a blank row, then a totals row per currency, lei first.
        QCOMPARE(column(list, "Cumparator").mid(7), (QStringList{"", "Total RON:", "Total EUR:"}));
        QCOMPARE(column(list, "Moneda").mid(7), (QStringList{"", "RON", "EUR"}));
        // Lei: 119 + 238 - 119, the cancelled FCT7 left out. Euro: 100 + 0.50.
        QCOMPARE(column(list, "Valoare").mid(7), (QStringList{"", "238.00", "100.50"}));
        // Lei stay 238.00; euro in lei add the stored 497.50 and 2.49 of the standing invoices,
        // 499.99.
        QCOMPARE(column(list, "Valoare(RON)").mid(7), (QStringList{"", "238.00", "499.99"}));
        QCOMPARE(column(list, "Rest de plata").mid(7), (QStringList{"", "238.00", "100.50"}));
        const int client = columnOf(list, "Cumparator");
        // Rows 8 and 9 are the totals rows, drawn bold; row 6, FCT12, is not.
        for (const int row : {8, 9}) {
            QVERIFY(list->model()->index(row, client).data(Qt::FontRole).value<QFont>().bold());
        }
        QVERIFY(!list->model()->index(6, client).data(Qt::FontRole).value<QFont>().bold());

        // A currency's totals row is no document: it takes the buttons away.
        auto* pdf = child<QToolButton>(fx.window, "cmdPDF");
        // Choosing a document row shows the PDF button, choosing a totals row hides it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(6, client)).center());
        QVERIFY(pdf->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(8, client)).center());
        QVERIFY(!pdf->isVisible());

        QTest::mouseClick(child<QPushButton>(fx.window, "cmdExport_Listview1"), Qt::LeftButton);
        QCOMPARE(fx.prompter.opened().size(), std::size_t{1});
        const std::string csv = Files::read(fx.prompter.opened().front());
        // The export's RON column for the euro totals reads 499.9875, which is 100.50 times
        // 4.9750, where the list shows 499.99.
        QVERIFY2(csv.find("\r\n;Total RON:;;;;;RON;;238.00;238;238.00;\r\n;Total EUR:;;;;;EUR;;"
                          "100.50;499.9875;100.50;\r\n") != std::string::npos,
                 csv.c_str());

        // With one currency the two totals rows give way to one Total: row, and its Moneda cell is
        // empty.
        currency->setCurrentIndex(2);
        QCOMPARE(column(list, "Cumparator").mid(3), (QStringList{"", "Total:"}));
        QCOMPARE(column(list, "Valoare").mid(3), (QStringList{"", "100.50"}));
        QCOMPARE(column(list, "Moneda").last(), QString());
    }

    void aChosenRowShowsItsButtonsAndTheTotalsRowHidesThem() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        auto* pdf = child<QToolButton>(fx.window, "cmdPDF");
        const int client = columnOf(list, "Cumparator");
        // No row is chosen yet, so the row buttons are hidden.
        QVERIFY(!pdf->isVisible());
        // Row 1 is FCT13.
        const QRect row = list->visualRect(list->model()->index(1, client));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(pdf->isVisible());
        QVERIFY(child<QToolButton>(fx.window, "cmdEmail")->isVisible());
        // FCT13 stands, so its cancel button offers cancelling.
        QCOMPARE(child<QToolButton>(fx.window, "cmdAnulare")->toolTip(),
                 QString(" Anulare document ! "));

        // The totals row hides them.
        const int last = list->model()->rowCount() - 1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(last, client)).center());
        QVERIFY(!pdf->isVisible());
    }

    // A user's double click is a click, then a double click on the same row: the view only
    // takes the second for a double click when the first press went to the same row.
    static void doubleClick(QTreeView* list, const QModelIndex& index) {
        const QPoint centre = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }

    void aChosenInvoiceOpensTheRecurringInvoicesForIt() {
        Fixture fx;
        fx.window.show();
        // Active, not just exposed, since the keys below need keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        auto* recurring = child<QToolButton>(fx.window, "cmdRecurenta");
        // A Tab reason gives the list focus as a keyboard user would.
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        while (list->currentIndex().row() < 1) QTest::keyClick(list, Qt::Key_Down);
        // Without the window of recurring invoices the button never shows.
        QVERIFY(child<QToolButton>(fx.window, "cmdPDF")->isVisible());
        // No opener is set yet, so the recurring button stays hidden.
        QVERIFY(!recurring->isVisible());

        std::vector<std::int64_t> opened;
        // The opener records the document id it is given.
        fx.window.setRecurringOpener([&opened](std::int64_t id) { opened.push_back(id); });
        // Up and Down choose the row again, so the buttons are laid out once more with the opener
        // set.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(recurring->isVisible());
        QVERIFY(recurring->isEnabled());
        recurring->setFocus(Qt::TabFocusReason);
        // Space presses the focused button.
        QTest::keyClick(recurring, Qt::Key_Space);
        // Reads FCT13's ID from the database to compare with the id passed to the opener.
        const auto id = Rows::select(fx.company.db(),
                                     "SELECT ID FROM tblDocumente WHERE "
                                     "SerieDocument = 'FCT' AND NumarDocument "
                                     "= '13'");
        QTRY_COMPARE(opened.size(), std::size_t{1});
        // Rows::select returns text, so the recorded id is converted before comparing.
        QCOMPARE(std::to_string(opened[0]), *id.at(0).at(0));
    }

    void aDoubleClickOrEnterOnARowOpensItsPdf() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        const int client = columnOf(list, "Cumparator");
        const int series = columnOf(list, "Serie document");
        // Row 2 is FCT100.
        QCOMPARE(list->model()->index(2, series).data().toString(), QString("FCT100"));
        // Chosen first, as a user may have done, then a double click on another row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, client)).center());
        doubleClick(list, list->model()->index(2, client));
        // One file opened, the PDF of FCT100.
        QCOMPARE(fx.prompter.opened().size(), std::size_t{1});
        QVERIFY(QString::fromStdString(fx.prompter.opened().back()).contains("FCT100"));

        // The next row by the keyboard, then Enter.
        QTest::keyClick(list, Qt::Key_Down);
        // Down reaches row 3, FCT12, and Return opens its PDF.
        QCOMPARE(list->currentIndex().row(), 3);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(fx.prompter.opened().size(), std::size_t{2});
        QVERIFY(QString::fromStdString(fx.prompter.opened().back()).contains("FCT12"));

        // The totals row is no document.
        doubleClick(list, list->model()->index(list->model()->rowCount() - 1, client));
        // A double click on the totals row opens nothing more.
        QCOMPARE(fx.prompter.opened().size(), std::size_t{2});
    }

    // The arrow keys alone, as a user without a mouse moves: the row reached gets its buttons
    // beside it, with the cancel tip of its own state; the totals row takes them away.
    void aRowReachedWithTheArrowKeysShowsItsButtons() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        const int series = columnOf(list, "Serie document");
        // The three buttons checked together.
        const QList<QToolButton*> buttons{child<QToolButton>(fx.window, "cmdPDF"),
                                          child<QToolButton>(fx.window, "cmdEmail"),
                                          child<QToolButton>(fx.window, "cmdAnulare")};
        auto* cancel = buttons.back();
        // True when each button is visible, enabled, and spans the row vertically in screen
        // coordinates: a row at y 200 and 20 high passes a button from 198 with height 24,
        // reaching 222.
        const auto shownBesideRow = [&](int row) {
            const QRect rect = list->visualRect(list->model()->index(row, series));
            const int rowTop = list->viewport()->mapToGlobal(rect.topLeft()).y();
            for (QToolButton* button : buttons) {
                if (!button->isVisible() || !button->isEnabled()) return false;
                const int top = button->mapToGlobal(QPoint(0, 0)).y();
                if (top > rowTop || top + button->height() < rowTop + rect.height()) return false;
            }
            return true;
        };
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        // Down until the row of FCT13, the second one (the cancelled FCT7 comes first).
        while (list->currentIndex().row() < 1) QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->model()->index(list->currentIndex().row(), series).data().toString(),
                 QString("FCT13"));
        QVERIFY(shownBesideRow(1));
        QCOMPARE(cancel->toolTip(), QString(" Anulare document ! "));

        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(shownBesideRow(0));
        // FCT7 is cancelled, so its button offers restoring.
        QCOMPARE(cancel->toolTip(), QString(" Restaurare document ! "));

        // End jumps to the totals row, where every button hides.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex().row(), list->model()->rowCount() - 1);
        for (QToolButton* button : buttons) QVERIFY(!button->isVisible());
        // Two steps up pass the blank row and reach FCT12.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->model()->index(list->currentIndex().row(), series).data().toString(),
                 QString("FCT12"));
        QVERIFY(shownBesideRow(list->currentIndex().row()));
    }

    // The letter a control's caption (or its label's) marks, pressed with Alt on the window.
    static QChar letterOf(QWidget* control) {
        // A control whose caption marks no letter gives a null QChar.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            return mnemonicOf(button->text());
        if (auto* label = qobject_cast<QLabel*>(control)) return mnemonicOf(label->text());
        return {};
    }

    static void pressAltLetter(QWidget& window, QChar letter) {
        // The letter goes to the window with Alt held, as a user presses it.
        QTest::keyClick(&window, static_cast<char>(letter.toLatin1()), Qt::AltModifier);
    }

    // Each shown control's own letter is its alone: a letter two controls share only moves the
    // focus between them and acts on neither.
    static QStringList sharedLetters(QWidget& window) {
        // QMap keeps the letters sorted, so a failure lists clashes in a stable order.
        QMap<QChar, QStringList> holders;
        for (QWidget* control : window.findChildren<QWidget*>()) {
            const QChar letter = letterOf(control);
            // Only visible controls count, so the other tab's page does not clash with the shown
            // one.
            if (!letter.isNull() && control->isVisible()) {
                holders[letter] << control->objectName();
            }
        }
        QStringList shared;
        for (auto at = holders.cbegin(); at != holders.cend(); ++at) {
            // One entry per shared letter, as the letter, a colon, and the controls' names.
            if (at->size() > 1) shared << QString(at.key()) + ": " + at->join(", ");
        }
        return shared;
    }

    // Alt and a caption's letter act as a click on a box or a button and take the focus to a
    // label's field, on both pages of the window.
    void everyAltLetterReachesItsControl() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&fx.window));
        QVERIFY(QApplication::activeWindow() == &fx.window);
        struct Case {
            const char* control;
            // The field a label leads to; for a box or a button, empty.
            const char* field;
        };
        // In an order where each box is still unticked when its letter is pressed, and the
        // paid choices before the reversal kind disables them.
        const Case invoices[] = {
            {"chkEmisePerioada", ""},    {"chkScadentaPerioada", ""}, {"optFacturiNormale", ""},
            {"optAchitateIntegral", ""}, {"optCuRestDePlata", ""},    {"optAchitateToate", ""},
            {"optAnulate", ""},          {"optNeanulate", ""},        {"optAnulateToate", ""},
            {"optFacturiStorno", ""},    {"optTipToate", ""},         {"lblCautare", "txtCautare"},
            {"lblMoneda", "cboMoneda"},  {"cmdExport_Listview1", ""},
        };
        const Case collections[] = {
            {"chkIncasariPerioada", ""},    {"lblTipIncasare", "cboTipIncasare"},
            {"optAnulate_2", ""},           {"optNeanulate_2", ""},
            {"optAnulateToate_2", ""},      {"lblCautare_2", "txtCautare_2"},
            {"lblMoneda_2", "cboMoneda_2"}, {"cmdExport_Listview2", ""},
        };
        // Each export button pressed should add one opened file; this counts how many are
        // expected.
        std::size_t exports = 0;
        const auto pressEach = [&](std::span<const Case> cases) {
            // No letter may be shared on the page before its letters are pressed.
            QCOMPARE(sharedLetters(fx.window), QStringList());
            for (const Case& c : cases) {
                auto* control = child<QWidget>(fx.window, c.control);
                const QChar letter = letterOf(control);
                // Every listed control must mark a letter in its caption.
                QVERIFY2(!letter.isNull(), c.control);
                pressAltLetter(fx.window, letter);
                // A non-empty field means a label: its letter moves the focus to that field.
                if (*c.field != '\0') {
                    QTRY_VERIFY2(child<QWidget>(fx.window, c.field)->hasFocus(), c.control);
                } else if (auto* box = qobject_cast<QAbstractButton*>(control);
                           box->isCheckable()) {
                    // A button's letter presses it and lets go a moment later.
                    QTRY_VERIFY2(box->isChecked(), c.control);
                } else {
                    // An export button: its letter writes one more file.
                    ++exports;
                    QTRY_COMPARE(fx.prompter.opened().size(), exports);
                }
            }
        };
        pressEach(invoices);
        // A failed check inside the lambda returns only from the lambda, so the slot stops here
        // itself.
        if (QTest::currentTestFailed()) return;
        QVERIFY(child<QCheckBox>(fx.window, "chkScadentaPerioada")->isChecked());
        QVERIFY(!child<QCheckBox>(fx.window, "chkEmisePerioada")->isChecked());
        // Tab 3 is the collections page.
        child<QTabBar>(fx.window, "SSTab1")->setCurrentIndex(3);
        pressEach(collections);
    }

    void anInvoiceRowSavesItsEfactura() {
        Fixture fx;
        EfacturaExport efactura{fx.company.db(), fx.prompter, fx.clock};
        // Offering the export to the model is what makes the e-Factura button appear on invoice
        // rows.
        fx.model.offerEfactura(efactura, fx.company.home());
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        auto* button = child<QToolButton>(fx.window, "cmdEfactura");
        QCOMPARE(withoutMnemonic(button->text()), QString("e-Factura (XML)"));
        QCOMPARE(button->shortcut(), QKeySequence("Alt+F"));
        QVERIFY(!button->isVisible());
        // Row 3 is FCT12.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(3, columnOf(list, "Cumparator"))).center());
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());

        // Refused with what to correct while the addresses name no locality; nothing written.
        const std::filesystem::path target = fx.company.home() / "FCT12.xml";
        // The save path is asked for and answered, yet no file appears: the addresses lack a
        // locality, and the last message names localitatea.
        fx.prompter.answerPath(target.string());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(fx.prompter.allAnswersUsed());
        QVERIFY(!std::filesystem::exists(target));
        QVERIFY(fx.prompter.messages().back().find("localitatea") != std::string::npos);

        // Gives invoice 12 supplier and client addresses that include a locality.
        fx.company.db().execute(
            "UPDATE tblDocumente SET FurnizorSediu = ?, ClientSediu = ? WHERE NumarDocument = ?",
            std::string("Str. Lunga nr. 1, Brasov"), std::string("Str. Scurta nr. 2, Cluj-Napoca"),
            std::string("12"));
        // Saved into another folder: the user is told where, and may open it.
        const std::filesystem::path folder = fx.company.home() / "xml";
        std::filesystem::create_directories(folder);
        const std::filesystem::path saved = folder / "FCT12.xml";
        fx.prompter.answerPath(saved.string());
        // Yes to the offer to open the folder the file went to.
        fx.prompter.answerYes();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(fx.prompter.allAnswersUsed());
        QVERIFY2(std::filesystem::exists(saved),
                 QString::fromStdString(fx.prompter.messages().back()).toUtf8());
        QVERIFY(Files::read(saved).find("FCT12") != std::string::npos);
        // The confirmation is titled e-Factura and names the saved file's path.
        QCOMPARE(fx.prompter.shown().back().title, std::string("e-Factura"));
        QVERIFY(fx.prompter.shown().back().text.find(saved.string()) != std::string::npos);
        QCOMPARE(fx.prompter.opened().back(), folder.string());
        // The next save proposes that folder.
        fx.prompter.answerPath(target.string());
        // No to opening the folder: the opened count stays at 1.
        fx.prompter.answerNo();
        QTest::mouseClick(button, Qt::LeftButton);
        // The save dialog proposes the xml folder used last, with the file name
        // e-Factura_FCT12.xml.
        QCOMPARE(fx.prompter.proposed().back(), (folder / "e-Factura_FCT12.xml").string());
        QVERIFY(std::filesystem::exists(target));
        QCOMPARE(fx.prompter.opened().size(), std::size_t{1});

        // A proforma is no invoice: the button is there, disabled.
        child<QTabBar>(fx.window, "SSTab1")->setCurrentIndex(0);
        QVERIFY(!button->isVisible());
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(0, columnOf(list, "Cumparator"))).center());
        QVERIFY(button->isVisible());
        QVERIFY(!button->isEnabled());
    }

    void cancelsAnInvoiceThroughItsButton() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        const int series = columnOf(list, "Serie document");
        // Row 3 is FCT12.
        QCOMPARE(list->model()->index(3, series).data().toString(), QString("FCT12"));
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(3, columnOf(list, "Cumparator"))).center());
        auto* cancel = child<QToolButton>(fx.window, "cmdAnulare");
        QVERIFY(cancel->isVisible());
        // Yes confirms the cancellation question.
        fx.prompter.answerYes();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(fx.prompter.allAnswersUsed());
        // A cancelled document stores -1 in Anulat, a standing one 0.
        QCOMPARE(QString::fromStdString(
                     *Rows::select(fx.company.db(),
                                   "SELECT Anulat FROM tblDocumente WHERE NumarDocument = '12'")
                          .at(0)
                          .at(0)),
                 QString("-1"));
        // The mark stands in the last column, which has no heading.
        QCOMPARE(list->model()->index(3, list->model()->columnCount() - 1).data().toString(),
                 QString("Anulat !"));
        // The button stays with the row, which it now restores.
        QVERIFY(cancel->isVisible());
        QCOMPARE(cancel->toolTip(), QString(" Restaurare document ! "));
    }

    // The question takes the focus away; the list, read again, gets it back. The buttons stay
    // with the row the user chose, now cancelled, and act on it, not on the first row.
    void theRowButtonsStayWithTheChosenDocumentAfterItsCancellation() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        const int series = columnOf(list, "Serie document");
        // Finds a row by its series text, or -1 if none matches.
        const auto rowOf = [&](const QString& document) {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                if (list->model()->index(row, series).data().toString() == document) return row;
            }
            return -1;
        };
        auto* cancel = child<QToolButton>(fx.window, "cmdAnulare");
        // Checks only the cancel button: visible and spanning the row's height in screen
        // coordinates.
        const auto besideRow = [&](int row) {
            const QRect rect = list->visualRect(list->model()->index(row, series));
            const int rowTop = list->viewport()->mapToGlobal(rect.topLeft()).y();
            const int top = cancel->mapToGlobal(QPoint(0, 0)).y();
            return cancel->isVisible() && top <= rowTop &&
                   top + cancel->height() >= rowTop + rect.height();
        };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(rowOf("FCT12"), series)).center());
        QVERIFY(besideRow(rowOf("FCT12")));

        fx.prompter.answerYes();
        // The ModalPrompter's box takes the focus away from the list while the question is up.
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The desktop gives the activation back to the window under the closed question.
        fx.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fx.window));
        // A short wait lets the events queued after activation run before the placement is read.
        QTest::qWait(50);
        QVERIFY(besideRow(rowOf("FCT12")));
        QCOMPARE(cancel->toolTip(), QString(" Restaurare document ! "));

        // The second click restores FCT12.
        fx.prompter.answerYes();
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Ordered by ID, only the invoices: had the second click acted on the first row, FCT7
        // would read 0 and FCT12 -1.
        QCOMPARE(Rows::select(fx.company.db(),
                              "SELECT NumarDocument, Anulat FROM tblDocumente "
                              "WHERE TipDocument = 'Factura' ORDER BY ID"),
                 (std::vector<Rows::Row>{{"12", "0"}, {"100", "0"}, {"7", "-1"}}));
    }

    // A 16 pixel picture of the icon, as an image that can be compared.
    static QImage pictureOf(const QIcon& icon) { return icon.pixmap(16).toImage(); }

    // The row buttons draw what they do: e-mail is not a tick, and the button of a cancelled
    // row shows restoring, not the cancel cross; each is named for assistive tools.
    void theRowButtonsPictureWhatTheyDo() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = child<QTreeView>(fx.window, "ListView1");
        auto* cancel = child<QToolButton>(fx.window, "cmdAnulare");
        auto* mail = child<QToolButton>(fx.window, "cmdEmail");
        const int series = columnOf(list, "Serie document");
        const auto choose = [&](const QString& document) {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, series);
                if (index.data().toString() == document) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualRect(index).center());
                    return;
                }
            }
            QFAIL(qPrintable("no row " + document));
        };
        const QStyle& style = *fx.window.style();
        // The mail icon differs from the style's standard Yes icon.
        QVERIFY(pictureOf(mail->icon()) !=
                pictureOf(style.standardIcon(QStyle::SP_DialogYesButton)));
        QVERIFY(!mail->accessibleName().isEmpty());

        choose("FCT12");
        // The picture while the chosen row stands.
        const QImage cancelPicture = pictureOf(cancel->icon());
        QCOMPARE(cancel->accessibleName(), QString("Anulare document !"));
        choose("FCT7");
        QCOMPARE(cancel->toolTip(), QString(" Restaurare document ! "));
        QCOMPARE(cancel->accessibleName(), QString("Restaurare document !"));
        // On the cancelled FCT7 the picture changes.
        QVERIFY(pictureOf(cancel->icon()) != cancelPicture);
        choose("FCT100");
        // On the standing FCT100 the first picture returns.
        QCOMPARE(pictureOf(cancel->icon()), cancelPicture);
    }

    // Every caption of every list reads whole: "Valoare cota TVA", "Data scadenta", "Rest de
    // plata" are not cut to the column's width.
    void theColumnCaptionsReadWhole() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* tabs = child<QTabBar>(fx.window, "SSTab1");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // Tab 3 shows ListView2; the other tabs share ListView1.
            auto* list = child<QTreeView>(fx.window, tab == 3 ? "ListView2" : "ListView1");
            const QHeaderView* header = list->header();
            for (int section = 0; section < header->count(); ++section) {
                // Hidden columns have no caption to read.
                if (header->isSectionHidden(section)) continue;
                const QString caption =
                    list->model()->headerData(section, Qt::Horizontal).toString();
                // A section at least as wide as its size hint fits its caption.
                QVERIFY2(header->sectionSize(section) >= header->sectionSizeHint(section),
                         qPrintable(tabs->tabText(tab) + ": " + caption));
            }
        }
    }

    // Whatever the desktop's language, the pickers' calendars name months and days in
    // Romanian.
    void theCalendarsSpeakRomanian() {
        // Keeps the desktop's locale to put back afterwards.
        const QLocale desktop;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The guard restores the locale even when a check fails and leaves the slot early.
        const auto restore = qScopeGuard([desktop] { QLocale::setDefault(desktop); });
        // The Fixture is built after the default changes, so the window is made under English.
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        const QList<QDateEdit*> pickers = fx.window.findChildren<QDateEdit*>();
        // The window holds six date pickers.
        QCOMPARE(pickers.size(), 6);
        for (QDateEdit* picker : pickers) {
            picker->setDate(QDate(2026, 2, 10));
            QCalendarWidget* calendar = picker->calendarWidget();
            // The month button is found by the object name Qt gives it inside the calendar.
            auto* month =
                calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
            QVERIFY(month != nullptr);
            QCOMPARE(month->text(), QStringLiteral("februarie"));
            // Day 1 is Monday, short form lun.
            QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("lun."));
            // The date reads day, month and year with dots.
            QCOMPARE(picker->text(), QStringLiteral("10.02.2026"));
        }
    }

    void aTabChangeResetsTheFilters() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        // The storno choice disables the rest-to-pay choice.
        tick(child<QRadioButton>(fx.window, "optFacturiStorno"));
        QVERIFY(!child<QRadioButton>(fx.window, "optCuRestDePlata")->isEnabled());
        // Ticking the issue-date box enables its start date.
        tick(child<QCheckBox>(fx.window, "chkEmisePerioada"));
        QVERIFY(child<QWidget>(fx.window, "dtpEmiseDela")->isEnabled());
        auto* tabs = child<QTabBar>(fx.window, "SSTab1");
        tabs->setCurrentIndex(3);
        // Tab 3 is the collections report.
        QCOMPARE(fx.window.windowTitle(), QString("Raport Incasari"));
        QVERIFY(child<QTreeView>(fx.window, "ListView2")->isVisible());
        // Back on the invoice tab every filter is back at its start.
        tabs->setCurrentIndex(1);
        QVERIFY(child<QRadioButton>(fx.window, "optTipToate")->isChecked());
        QVERIFY(!child<QCheckBox>(fx.window, "chkEmisePerioada")->isChecked());
        QVERIFY(!child<QWidget>(fx.window, "dtpEmiseDela")->isEnabled());
        QVERIFY(child<QRadioButton>(fx.window, "optCuRestDePlata")->isEnabled());
        // Six rows again, as when the window opened.
        QCOMPARE(column(child<QTreeView>(fx.window, "ListView1"), "Serie document").size(), 6);
    }
};

}  // namespace quorint::test

// Builds a main that creates the application object and runs every private slot.
QTEST_MAIN(quorint::test::TstFrmRapoarte)
#include "tst_frmRapoarte.moc"

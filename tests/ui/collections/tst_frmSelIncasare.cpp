/*
 * Exercises the window for choosing invoices to collect. init gives each test a fresh database
 * with receipt series CH at number 15 and three unpaid RON invoices, two for Alfa SRL and one for
 * Beta SRL. The tests drive the window by keys and clicks. They check the period boxes and column
 * widths, ticks that survive paging, sorting and searching, and a full collection that stores the
 * payment, clears the invoices' balances and prints a receipt. Nested windows are driven by
 * handlers registered with whenShown before the click that opens them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "../support/ShownWindows.h"
#include "FixedClock.h"
#include "PdfText.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/output/files/ReceiptPdf.h"
#include "ui/collections/FrmIncasare.h"
#include "ui/collections/FrmSelIncasare.h"
#include "ui/documents/FrmMesajCustom.h"

namespace quorint::test {

class TstFrmSelIncasare : public QObject {
    Q_OBJECT

  private:
    // Held by pointer and optional so that init can replace them for each test; the clock keeps
    // one fixed moment for every test.
    std::unique_ptr<TempDir> dir_;
    std::optional<Database> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    FixedClock clock_{2015, 3, 20, 10, 0, 0};

    // Each invoice's rest equals its total, so it starts fully unpaid; all share client ID 3, tax
    // code RO55, issue date and currency, and only the number, name and total differ.
    void addInvoice(const char* number, const char* client, const char* total) {
        db_->execute(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, DataDocument, "
            "ClientID, ClientNume, ClientCodFiscal, Moneda, TotalValoareValuta_Ron, "
            "ProdusTotalGENERAL, RestDePlata, Anulat) VALUES ('Factura', 'FCT', ?, "
            "'2015-03-05 00:00:00', 3, ?, 'RO55', 'RON', ?, ?, ?, 0)",
            number, client, total, total, total);
    }

  private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        CompanySchema::Creaza_Baza_Date_Firma(dir_->path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_->path() / "RO1.db", "pw"));
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        // The receipt series starts at 15, the number the collection test expects the receipt to
        // take.
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Chitanta",
                                       .FurnizorSerieDocument = "CH",
                                       .FurnizorNrCurentDocument = 15,
                                       .FurnizorSerieActiva = "activ"});
        // Alfa SRL's two totals sum to 350.50, the amount the collection test expects to collect.
        addInvoice("1", "Alfa SRL", "100");
        addInvoice("2", "Alfa SRL", "250.50");
        addInvoice("3", "Beta SRL", "80");
    }

    void periodDatesFollowTheirBoxesAndCaptionsFit() {
        FrmSelIncasare window(*db_, *prompter_, clock_, dir_->path() / "RO1.ini", {}, {});
        window.resize(1366, 728);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* issued = window.findChild<QCheckBox*>("chkEmise");
        auto* due = window.findChild<QCheckBox*>("chkScadenta");
        const auto enabled = [&](const char* name) {
            return window.findChild<QDateEdit*>(name)->isEnabled();
        };
        QVERIFY(!issued->isChecked() && !due->isChecked());
        QVERIFY(!enabled("dtpEmiseDe") && !enabled("dtpEmisePanaLa"));
        QVERIFY(!enabled("dtpScadentaDe") && !enabled("dtpScadentaPanaLa"));

        issued->setFocus();
        QTest::keyClick(issued, Qt::Key_Space);
        QVERIFY(enabled("dtpEmiseDe") && enabled("dtpEmisePanaLa"));
        QVERIFY(!enabled("dtpScadentaDe"));
        // Ticking the other box unticks the first, and the dates go with their boxes.
        due->setFocus();
        QTest::keyClick(due, Qt::Key_Space);
        QVERIFY(!issued->isChecked());
        QVERIFY(!enabled("dtpEmiseDe") && !enabled("dtpEmisePanaLa"));
        QVERIFY(enabled("dtpScadentaDe") && enabled("dtpScadentaPanaLa"));
        QTest::keyClick(due, Qt::Key_Space);
        QVERIFY(!enabled("dtpScadentaDe") && !enabled("dtpScadentaPanaLa"));

        auto* list = window.findChild<QTreeView*>("ListView1");
        const QFontMetrics metrics = list->header()->fontMetrics();
        // Each visible column must be wider than its caption's text in the header font, so no
        // caption is cut; a failing caption is named in the message.
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            if (list->isColumnHidden(c)) continue;
            const QString caption = list->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(list->columnWidth(c) > metrics.horizontalAdvance(caption),
                     qPrintable(caption));
        }
    }

    // A client's 250 invoices come a screen at a time: the last one, reached with the keys, is
    // ticked, and stays ticked with its amount through a sort and a search that still lists
    // it; a search that leaves it out unticks it, so the total never counts a hidden invoice.
    void aTickOutlastsScrollingSortingAndASearchThatKeepsItsInvoice() {
        // 250 invoices, numbered 1000 to 1249, enough that the list does not read them all at
        // once.
        for (int number = 1000; number < 1250; ++number) {
            addInvoice(std::to_string(number).c_str(), "Gama SRL", "10");
        }
        FrmSelIncasare window(*db_, *prompter_, clock_, dir_->path() / "RO1.ini", {}, {});
        window.resize(1366, 728);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* clients = window.findChild<QComboBox*>("cboClientNume");
        auto* list = window.findChild<QTreeView*>("ListView1");
        auto* search = window.findChild<QLineEdit*>("txtCautare");
        auto* total = window.findChild<QLineEdit*>("txtTotalValDeIncasat");
        QAbstractItemModel* rows = list->model();
        clients->setFocus();
        for (int down = 0; down < 3; ++down) QTest::keyClick(clients, Qt::Key_Down);
        QCOMPARE(clients->currentText(), QString("Gama SRL"));
        QVERIFY(rows->rowCount() < 250);

        list->setFocus();
        // Space ticks the row whichever of its cells the keys left current.
        list->setCurrentIndex(rows->index(0, 2));
        // The first End reaches the last row read, whose showing brings the next screen.
        QTest::keyClick(list, Qt::Key_End);
        QTRY_COMPARE(rows->rowCount(), 250);
        QTest::keyClick(list, Qt::Key_End);
        // The second End goes to the true last row; its invoice column (5) shows FCT1000, the
        // lowest number, at the end of the list.
        QCOMPARE(list->currentIndex().row(), 249);
        QCOMPARE(rows->index(249, 5).data().toString(), QString("FCT1000"));
        QTest::keyClick(list->viewport(), Qt::Key_Space);
        const auto tickedAt = [&](int row) {
            return rows->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        };
        QVERIFY(tickedAt(249));
        // Column 12 holds the ticked invoice's amount to collect, and the total counts that one
        // invoice.
        QCOMPARE(rows->index(249, 12).data().toString(), QString("10.00"));
        QCOMPARE(total->text(), QString("10.00"));

        QHeaderView* header = list->header();
        // Clicks 5 pixels into the header section of column 5, halfway down, to sort by invoice;
        // FCT1000 then comes first and its tick moves with it.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(5) + 5, header->height() / 2));
        QCOMPARE(rows->index(0, 5).data().toString(), QString("FCT1000"));
        QVERIFY(tickedAt(0));
        QVERIFY(!tickedAt(1));
        QCOMPARE(rows->index(0, 12).data().toString(), QString("10.00"));

        search->setFocus();
        // "fct100" matches FCT1000 to FCT1009 despite the case, ten rows, with FCT1000 still
        // ticked at the end.
        QTest::keyClicks(search, "fct100");
        QCOMPARE(rows->rowCount(), 10);
        QCOMPARE(rows->index(9, 5).data().toString(), QString("FCT1000"));
        QVERIFY(tickedAt(9));
        QCOMPARE(total->text(), QString("10.00"));
        // "fct1001" keeps only FCT1001, so FCT1000 is hidden and the total falls to 0.00.
        QTest::keyClick(search, Qt::Key_1);
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(total->text(), QString("0.00"));
        // Going back to "fct100" lists FCT1000 again, but the search that hid it also cleared its
        // tick.
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(rows->rowCount(), 10);
        QVERIFY(!tickedAt(9));
        QVERIFY(prompter_->unexpected().empty());
    }

    void collectsTwoInvoicesAndPrintsTheReceipt() {
        std::optional<std::filesystem::path> printed;
        const DocumentPdf::Place place{dir_->path(), "RO1", dir_->path() / "RO1.ini", "Quorint",
                                       true};
        // The print action writes the receipt for the id it is given into chitanta.pdf and records
        // that path, so the test can read the file after the window is done.
        FrmSelIncasare window(
            *db_, *prompter_, clock_, dir_->path() / "RO1.ini", {},
            ReceiptActions(
                [&](std::int64_t id) {
                    printed = dir_->path() / "chitanta.pdf";
                    ReceiptPdf(*db_, *prompter_, clock_, place).write(id, *printed);
                },
                {}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Incasare pentru factura"));

        auto* clients = window.findChild<QComboBox*>("cboClientNume");
        auto* list = window.findChild<QTreeView*>("ListView1");
        QVERIFY(clients != nullptr && list != nullptr);
        // With no client chosen, all three invoices are listed; choosing Alfa SRL leaves its two.
        QCOMPARE(list->model()->rowCount(), 3);
        clients->setFocus();
        QTest::keyClick(clients, Qt::Key_Down);
        QCOMPARE(clients->currentText(), QString("Alfa SRL"));
        QCOMPARE(list->model()->rowCount(), 2);

        for (int row = 0; row < 2; ++row) {
            list->setFocus();
            list->setCurrentIndex(list->model()->index(row, 0));
            QTest::keyClick(list->viewport(), Qt::Key_Space);
            QCOMPARE(list->model()->index(row, 0).data(Qt::CheckStateRole).toInt(),
                     static_cast<int>(Qt::Checked));
        }
        // 100 + 250.50 = 350.50 for the two ticked invoices.
        QCOMPARE(window.findChild<QLineEdit*>("txtTotalValDeIncasat")->text(), QString("350.50"));

        bool collectionShown = false;
        bool dialogShown = false;
        // Registered before the click that opens the collection window, so the handler drives that
        // window when it appears; the flags show afterwards that it ran.
        whenShown<FrmIncasare>([&](FrmIncasare* collection) {
            collectionShown = true;
            QCOMPARE(collection->findChild<QLineEdit*>("txtValoareIncasata")->text(),
                     QString("350.50"));
            auto* kind = collection->findChild<QComboBox*>("cboTipDocumentIncasare");
            kind->setFocus();
            QTest::keyClick(kind, Qt::Key_Down);
            QCOMPARE(kind->currentText(), QString("Chitanta"));
            // Choosing Chitanta fills the number from the CH series' current number, 15.
            QCOMPARE(collection->findChild<QLineEdit*>("txtNrDocument")->text(), QString("15"));
            // Nested the same way: the message shown after collecting generates the PDF through
            // the print action and is then closed.
            whenShown<FrmMesajCustom>([&](FrmMesajCustom* dialog) {
                dialogShown = true;
                QTest::mouseClick(dialog->findChild<QPushButton*>("cmdGenereazaPdf"),
                                  Qt::LeftButton);
                QTest::mouseClick(dialog->findChild<QPushButton*>("cmdInchide"), Qt::LeftButton);
            });
            QTest::mouseClick(collection->findChild<QPushButton*>("cmdIncaseaza"), Qt::LeftButton);
        });
        QTest::mouseClick(window.findChild<QPushButton*>("cmdIncasare"), Qt::LeftButton);
        QVERIFY(collectionShown);
        QVERIFY(dialogShown);

        const auto stored =
            Rows::select(*db_,
                         "SELECT SerieChitanta, NumarDocument, ValoareIncasare, Date_Factura FROM "
                         "tblIncasari");
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(stored[0][1].value_or(""), std::string("15"));
        QCOMPARE(stored[0][2].value_or(""), std::string("350.50"));
        // The invoices are listed highest number first, each as series and number with its date as
        // day.month.year, and each is followed by ", ".
        QCOMPARE(stored[0][3].value_or(""), std::string("FCT2 / 05.03.2015, FCT1 / 05.03.2015, "));
        const auto rests = Rows::select(*db_, "SELECT RestDePlata FROM tblDocumente ORDER BY ID");
        QCOMPARE(rests[0][0].value_or(""), std::string("0"));
        QCOMPARE(rests[1][0].value_or(""), std::string("0"));
        // The collected invoices leave the list, and Alfa SRL had no others, so it is empty.
        QCOMPARE(list->model()->rowCount(), 0);

        QVERIFY(printed.has_value());
        const std::string text = PdfText::raw(*printed);
        // The text is the raw PDF content; on failure all of it is printed to show what was found.
        QVERIFY2(text.find("Seria: CH Nr: 15") != std::string::npos, text.c_str());
        QVERIFY2(text.find("Suma de: 350.50 Lei") != std::string::npos, text.c_str());
        QVERIFY(prompter_->unexpected().empty());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmSelIncasare)
#include "tst_frmSelIncasare.moc"

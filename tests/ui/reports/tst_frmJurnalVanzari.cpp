/*
 * Checks FrmJurnalVanzari, a sales journal window, over three invoices of series A with different
 * VAT rates, under a clock fixed at 20.11.2026. Fixture wires, in member order, the company, its
 * stored invoices, a recording prompter, the clock, the PDF and CSV writers, the SalesJournalModel
 * and the window. Each slot opens the window from the menu through whileOpenFromMenu and drives it
 * by keyboard while it is open, then reads the list by column heading, the summary label and the
 * prompter's records.
 */
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "../support/Controls.h"
#include "../support/ShownWindows.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/output/files/ReportPdf.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/journal/SalesJournalModel.h"
#include "ui/reports/FrmJurnalVanzari.h"

namespace quorint::test {

class TstFrmJurnalVanzari : public QObject {
    Q_OBJECT

  private:
    // Two invoices of November 2026 and one of October.
    static bool store(PrintCompany& company) {
        // Each tuple holds number, date, base, VAT and the rate label of the invoice's one line.
        for (const auto& [number, date, base, vat, rate] :
             {std::tuple{"1", "2026-11-03", "100.00", "21.00", "21% - Normala"},
              std::tuple{"2", "2026-11-12", "200.00", "22.00", "11% - Redusa"},
              std::tuple{"3", "2026-10-15", "50.00", "10.50", "21% - Normala"}}) {
            DocumentRow row = PrintCompany::invoice();
            row.SerieDocument = "A";
            row.NumarDocument = number;
            row.DataDocument = std::string(date) + " 00:00:00";
            // Amount adds the two strings: 100.00 + 21.00 = 121.00 and 200.00 + 22.00 = 222.00.
            const Amount total = Amount::parse(base) + Amount::parse(vat);
            row.ProdusTotalValoare = base;
            row.ProdusTotalTVA = vat;
            row.ProdusTotalGENERAL = total.toString();
            row.TotalValoareValuta_Ron = total.toString();
            // One line of goods carrying the same base, VAT and rate as the invoice totals.
            company.add(row, {PrintCompany::line("Marfa", "1", base, vat, rate)});
        }
        return true;
    }

    struct Fixture {
        PrintCompany company;
        bool stored = store(company);
        ScriptedPrompter prompter{[](const std::string&) {}};
        // 20.11.2026 puts the journal's default period in November 2026, where A1 and A2 fall.
        FixedClock clock{2026, 11, 20, 9, 0, 0};
        ReportPdf pdf{prompter, clock,
                      DocumentPdf::Place{company.home(), "RO1", company.settingsFile(), "", true}};
        CsvExportFile exporter{company.home(), prompter, clock, ';'};
        SalesJournalModel model{company.db(), prompter, clock, pdf, exporter};
        FrmJurnalVanzari window{model};
    };

    // Runs `drive` inside the window's modal loop, opened from the menu.
    static void whileOpenFromMenu(Fixture& fx, std::function<void()> drive) {
        whileOpen(
            fx.window, [&fx] { fx.window.openFromMenu(); }, std::move(drive));
    }

  private slots:
    void opensOnTheCurrentMonthAndTakesAnotherPeriodFromTheKeyboard() {
        Fixture fx;
        whileOpenFromMenu(fx, [&fx] {
            auto* list = child<QTreeView>(fx.window, "lvJurnal");
            // A1 and A2 are followed by two rows with no document; the last carries the total
            // 121.00 + 222.00 = 343.00.
            QCOMPARE(column(list, "Document"), (QStringList{"A1", "A2", "", ""}));
            QCOMPARE(column(list, "Total (lei)"), (QStringList{"121.00", "222.00", "", "343.00"}));
            // Only A2 uses the 11% rate, so that column's total is its 22.00.
            QCOMPARE(column(list, "TVA 11%").last(), QString("22.00"));
            QCOMPARE(child<QLabel>(fx.window, "lblRezumat")->text(),
                     QString("2 facturi, total 343.00 lei"));

            // Alt+D reaches the first picker; the day, month and year are typed in turn.
            QTest::keyClick(&fx.window, Qt::Key_D, Qt::AltModifier);
            auto* from = child<QDateEdit>(fx.window, "dtpDeLa");
            QTRY_VERIFY(from->hasFocus());
            // Day, month and year typed in turn give 01.10.2026.
            QTest::keyClicks(from, "01102026");
            QCOMPARE(from->date(), QDate(2026, 10, 1));
            // Return applies the new start; October's A3 comes first, by date.
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(column(list, "Document"), (QStringList{"A3", "A1", "A2", "", ""}));
            // 343.00 plus A3's 50.00 + 10.50 gives 403.50.
            QCOMPARE(child<QLabel>(fx.window, "lblRezumat")->text(),
                     QString("3 facturi, total 403.50 lei"));
        });
        // The window has closed once drive returns.
        QVERIFY(!fx.window.isVisible());
    }

    void printsAndExportsWithTheirLetters() {
        Fixture fx;
        whileOpenFromMenu(fx, [&fx] {
            QTest::keyClick(&fx.window, Qt::Key_P, Qt::AltModifier);
            QTRY_COMPARE(fx.prompter.opened().size(), std::size_t{1});
            // Alt+P opens a PDF, Alt+X a CSV, each through the prompter.
            QVERIFY(QString::fromStdString(fx.prompter.opened()[0]).endsWith(".pdf"));
            QTest::keyClick(&fx.window, Qt::Key_X, Qt::AltModifier);
            QTRY_COMPARE(fx.prompter.opened().size(), std::size_t{2});
            QVERIFY(QString::fromStdString(fx.prompter.opened()[1]).endsWith(".csv"));
        });
        // Neither action shows a message.
        QVERIFY(fx.prompter.messages().empty());
    }

    void aPeriodThatEndsBeforeItBeginsIsToldAndListsNothing() {
        Fixture fx;
        whileOpenFromMenu(fx, [&fx] {
            auto* to = child<QDateEdit>(fx.window, "dtpPanaLa");
            // The end picker takes the focus before the date is typed into it.
            to->setFocus();
            // An end of 01.10.2026 falls before the November start.
            QTest::keyClicks(to, "01102026");
            // A period that ends before it begins lists no row.
            QCOMPARE(child<QTreeView>(fx.window, "lvJurnal")->model()->rowCount(), 0);
        });
        // The message is checked after the window closes; the last one is kWrongPeriod.
        QVERIFY(!fx.prompter.messages().empty());
        QCOMPARE(fx.prompter.messages().back(), std::string(SalesJournalModel::kWrongPeriod));
    }
};

}  // namespace quorint::test

// Builds a main that creates the application object and runs every private slot.
QTEST_MAIN(quorint::test::TstFrmJurnalVanzari)
#include "tst_frmJurnalVanzari.moc"

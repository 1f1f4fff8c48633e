/*
 * Exercises FrmFisaClient, a client statement window, over a company with three invoices and two
 * receipts, under a clock fixed at 10.12.2026 so the default period and the overdue count do not
 * change between runs. Fixture builds the chain in member order: the company, its stored data, a
 * prompter that records opened files and messages, the clock, the PDF and CSV writers, the
 * ClientStatementModel that uses them, and the window on top. Each slot runs its checks through
 * whileOpen, which opens the window one way and drives it while it is open; afterwards the
 * prompter's records show what the window asked or opened.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "../support/Controls.h"
#include "../support/ShownWindows.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/collections/CollectionStore.h"
#include "core/collections/RestDePlata.h"
#include "core/nomenclators/ClientStore.h"
#include "core/output/files/ReportPdf.h"
#include "core/reports/ageing/ClientStatementModel.h"
#include "core/reports/csv/CsvExportFile.h"
#include "ui/reports/FrmFisaClient.h"

namespace quorint::test {

class TstFrmFisaClient : public QObject {
    Q_OBJECT

  private:
    // Alfa SRL: A1 of 15.11.2025 (1000.00) paid 400.00 by CH1 on 10.12.2025, A2 of 01.09.2026
    // (500.00) paid 200.00 by CH2 on 20.10.2026, both past due on 10.12.2026. Beta SRL has an
    // invoice of its own.
    static bool store(PrintCompany& company) {
        // Alfa SRL is put in the client list with its fiscal code RO111.
        ClientStore(company.db()).add({.ClientNume = "Alfa SRL", .ClientCodFiscal = "RO111"});
        // Builds an invoice from PrintCompany's defaults with series A, the given number, client,
        // issue and due dates at midnight, and the same total as RON value, grand total and rest
        // to pay; it returns the id that company.add gives, which the allocations below need.
        const auto invoice = [&company](const char* number, const char* client, const char* date,
                                        const char* due, const char* total) {
            DocumentRow row = PrintCompany::invoice();
            row.SerieDocument = "A";
            row.NumarDocument = number;
            row.ClientNume = client;
            row.DataDocument = std::string(date) + " 00:00:00";
            row.ScadentaDocument = std::string(due) + " 00:00:00";
            row.TotalValoareValuta_Ron = total;
            row.ProdusTotalGENERAL = total;
            // The rest to pay starts at the full total; the recalculation below brings it in line
            // with the receipts.
            row.RestDePlata = total;
            return company.add(row, {PrintCompany::line("Marfa", "1", total, "0", "21%")});
        };
        // The ids of A1 and A2 are kept for the allocations; Beta's invoice A3 gets no receipt.
        const auto a1 = invoice("1", "Alfa SRL", "2025-11-15", "2025-11-30", "1000.00");
        const auto a2 = invoice("2", "Alfa SRL", "2026-09-01", "2026-10-01", "500.00");
        invoice("3", "Beta SRL", "2026-09-01", "2026-10-01", "70.00");
        CollectionStore collections(company.db());
        // Two receipts: CH1 of 400.00 on A1 and CH2 of 200.00 on A2.
        for (const auto& [number, date, invoiceId, value] :
             {std::tuple{"1", "2025-12-10", a1, "400.00"},
              std::tuple{"2", "2026-10-20", a2, "200.00"}}) {
            // addCollection returns the receipt's id, which ties the allocation to it.
            const auto id =
                collections.addCollection({.TipIncasare = "Chitanta",
                                           .DataIncasare = std::string(date) + " 00:00:00",
                                           .SerieChitanta = "CH",
                                           .NumarDocument = number,
                                           .ClientNume = "Alfa SRL",
                                           .ValoareIncasare = value,
                                           .Anulat = false,
                                           .Moneda = "RON"});
            // The allocation spreads the whole receipt value onto the one invoice.
            collections.addAllocation({.IDFactura = invoiceId,
                                       .IDIncasare = id,
                                       .ValoareIncasare = value,
                                       .Anulat = false});
        }
        // Run last, after every allocation is stored, so the rest to pay reflects both receipts.
        RestDePlata::Recalculeaza_RestDePlata(company.db());
        // Returns true only to initialise Fixture's bool member, which makes the store run in
        // member order.
        return true;
    }

    // Members are built in declaration order: the company first, then its data, and the model and
    // window last, once everything they read exists.
    struct Fixture {
        PrintCompany company;
        bool stored = store(company);
        // The callback does nothing; the prompter's records are read instead.
        ScriptedPrompter prompter{[](const std::string&) {}};
        // 10.12.2026 09:00:00 lies after both Alfa invoices' due dates, 30.11.2025 and 01.10.2026.
        FixedClock clock{2026, 12, 10, 9, 0, 0};
        // The PDF writer puts its files under the company's home, with fiscal code RO1 and the
        // company's settings file.
        ReportPdf pdf{prompter, clock,
                      DocumentPdf::Place{company.home(), "RO1", company.settingsFile(), "", true}};
        // The CSV export separates its fields with semicolons.
        CsvExportFile exporter{company.home(), prompter, clock, ';'};
        ClientStatementModel model{company.db(), prompter, clock, pdf, exporter};
        FrmFisaClient window{model};
    };

    // Reads the display text of column at in every row of the view's model, the blank and total
    // rows included.
    static QStringList column(QTreeView* list, int at) {
        QStringList cells;
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            cells << list->model()->index(r, at).data().toString();
        }
        return cells;
    }

  private slots:
    // The client typed as the user remembers it, then the whole history by Alt+T.
    void aClientTypedAndShownThenItsWholeHistory() {
        Fixture fx;
        // openFromMenu opens with no client chosen, so the list starts empty.
        whileOpen(
            fx.window, [&fx] { fx.window.openFromMenu(); },
            [&fx] {
                auto* clients = child<QComboBox>(fx.window, "cboClient");
                QCOMPARE(clients->count(), 2);
                // Two entries in the combo box, Alfa SRL first.
                QCOMPARE(clients->itemText(0), QString("Alfa SRL"));
                auto* list = child<QTreeView>(fx.window, "lvFisa");
                QCOMPARE(list->model()->rowCount(), 0);

                // Alt+C takes the focus to the combo box's edit field.
                QTest::keyClick(&fx.window, Qt::Key_C, Qt::AltModifier);
                QTRY_VERIFY(clients->lineEdit()->hasFocus());
                // Typed in another case: after Alt+A the combo box settles on the stored name,
                // Alfa SRL.
                QTest::keyClicks(clients->lineEdit(), "ALFA srl");
                QTest::keyClick(&fx.window, Qt::Key_A, Qt::AltModifier);
                // 2026: A1's 600.00 still owed opens it; CH2 and A2 follow.
                QTRY_COMPARE(clients->currentText(), QString("Alfa SRL"));
                // The period defaults to the clock's year 2026: a blank opening row, then A2 and
                // CH2 in date order, then a blank row.
                QCOMPARE(column(list, 2).mid(0, 4),
                         (QStringList{"", "Factura A2", "Chitanta CH2", ""}));
                // Running balance: 600.00 carried in (1000.00 - 400.00), plus A2's 500.00 gives
                // 1100.00, minus CH2's 200.00 gives 900.00.
                QCOMPARE(column(list, 7).mid(0, 3), (QStringList{"600.00", "1100.00", "900.00"}));
                // Both Alfa invoices are past due on 10.12.2026: A1 with 600.00 left, A2 with
                // 300.00 left.
                QCOMPARE(child<QLabel>(fx.window, "lblSold")->text(),
                         QString("Sold final: RON 900.00   Facturi cu scadenta depasita: 2"));

                // Alt+T ticks the whole-period box and disables the start date.
                QTest::keyClick(&fx.window, Qt::Key_T, Qt::AltModifier);
                QTRY_VERIFY(child<QCheckBox>(fx.window, "chkToataPerioada")->isChecked());
                QVERIFY(!child<QWidget>(fx.window, "dtpDeLa")->isEnabled());
                QCOMPARE(column(list, 2).mid(0, 5), (QStringList{"", "Factura A1", "Chitanta CH1",
                                                                 "Factura A2", "Chitanta CH2"}));
                // Over the whole history nothing precedes A1, so the opening balance is 0.00.
                QCOMPARE(column(list, 7).at(0), QString("0.00"));

                // Alt+P prints: one file opened, its name carrying the client with the space
                // removed.
                QTest::keyClick(&fx.window, Qt::Key_P, Qt::AltModifier);
                QTRY_COMPARE(fx.prompter.opened().size(), std::size_t{1});
                QVERIFY(QString::fromStdString(fx.prompter.opened()[0])
                            .contains("Fisa_client_AlfaSRL"));
                // Alt+X exports, a second file opened.
                QTest::keyClick(&fx.window, Qt::Key_X, Qt::AltModifier);
                QTRY_COMPARE(fx.prompter.opened().size(), std::size_t{2});
            });
        // The whole session shows no message.
        QVERIFY(fx.prompter.messages().empty());
    }

    void opensOnAClientFromTheBalances() {
        Fixture fx;
        // openFor starts on a client named from elsewhere instead of an empty choice.
        whileOpen(
            fx.window, [&fx] { fx.window.openFor("Beta SRL"); },
            [&fx] {
                QCOMPARE(child<QComboBox>(fx.window, "cboClient")->currentText(),
                         QString("Beta SRL"));
                auto* list = child<QTreeView>(fx.window, "lvFisa");
                // The list, not the combo box, takes the focus when a client is given.
                QVERIFY(list->hasFocus());
                // Row 0 is the opening balance, so Beta's invoice A3 is row 1.
                QCOMPARE(column(list, 2).at(1), QString("Factura A3"));
            });
    }

    void printingWithoutAClientAsksForOne() {
        Fixture fx;
        whileOpen(
            fx.window, [&fx] { fx.window.openFromMenu(); },
            [&fx] {
                // Alt+P with no client chosen.
                QTest::keyClick(&fx.window, Qt::Key_P, Qt::AltModifier);
                // The key is handled inside the window's loop, so QTRY waits for the message to
                // appear.
                QTRY_VERIFY(!fx.prompter.messages().empty());
            });
        // Exactly one message, kNoClient, and no file opened.
        QCOMPARE(fx.prompter.messages(), std::vector<std::string>{ClientStatementModel::kNoClient});
        QVERIFY(fx.prompter.opened().empty());
    }
};

}  // namespace quorint::test

// Builds a main that creates the application object and runs every private slot.
QTEST_MAIN(quorint::test::TstFrmFisaClient)
#include "tst_frmFisaClient.moc"

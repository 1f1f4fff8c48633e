#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

#include "../support/Controls.h"
#include "../support/MenuTexts.h"
#include "../support/ReportsWindow.h"
#include "FakeSpv.h"
#include "Files.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/efactura/EfacturaExport.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"
#include "ui/reports/FrmRapoarte.h"

namespace quorint::test {

// The reports window sending invoices to a fake of the e-Factura online system, by the
// keyboard alone.
class TstFrmRapoarteSpv : public QObject {
    Q_OBJECT

  private:
    // Two invoices that can be sent, a cancelled one and a proforma; the program authorised.
    static bool store(PrintCompany& company) {
        for (const auto& [type, number, client, cancelled] :
             {std::tuple{"Factura", "12", "Alfa SRL", false},
              std::tuple{"Factura", "100", "Beta SRL", false},
              std::tuple{"Factura", "7", "Gama SRL", true},
              std::tuple{"Proforma", "20", "Delta SRL", false}}) {
            DocumentRow row = PrintCompany::invoice();
            row.TipDocument = type;
            row.SerieDocument = "FCT";
            row.NumarDocument = number;
            row.ClientNume = client;
            row.FurnizorSediu = "Str. Lunga nr. 1, Brasov";
            row.ClientSediu = "Str. Scurta nr. 2, Cluj-Napoca";
            row.Anulat = cancelled;
            company.add(row, {PrintCompany::line("Surub", "1", "50.00", "9.50")});
        }
        SpvAccountStore accounts(company.db());
        accounts.saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                 "https://localhost/callback");
        accounts.saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, 0);
        return true;
    }

    struct Fixture {
        PrintCompany company;
        bool stored = store(company);
        ScriptedPrompter prompter{[](const std::string&) {}};
        FixedClock clock{2026, 3, 9, 9, 0, 0};
        FakeSpv spv;
        SpvService service{company.db(), prompter, clock,
                           SpvClient({spv.baseUrl(), spv.baseUrl(), "test"}, HttpClient(),
                                     [](std::chrono::milliseconds) {}),
                           company.home() / "efactura"};
        EfacturaExport efactura{company.db(), prompter, clock};
        ReportsWindow reports{company, prompter, clock, [](const ReportRowActions::Mail&) {}};
        RapoarteModel& model = reports.model;
        FrmRapoarte& window = reports.window;

        // The window opened as the program opens it: the service offered first.
        bool open() {
            model.offerEfactura(efactura, company.home());
            model.offerSpv(service, prompter);
            window.show();
            return QTest::qWaitForWindowActive(&window);
        }
    };

    // The cell under `header` of the row whose series is `series`; "(fara rand)" without one.
    static QString cellOf(QTreeView* list, const QString& series, const QString& header) {
        const int seriesColumn = columnOf(list, "Serie document");
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            if (list->model()->index(r, seriesColumn).data().toString() == series) {
                return list->model()->index(r, columnOf(list, header)).data().toString();
            }
        }
        return "(fara rand)";
    }

    static void pressAlt(QWidget& window, char letter) {
        QTest::keyClick(&window, letter, Qt::AltModifier);
    }

    // The letters two shown controls share, as "v: cmdSpv, lblX".
    static QStringList sharedLetters(QWidget& window) {
        QMap<QChar, QStringList> holders;
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (!control->isVisible()) continue;
            QChar letter;
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                letter = mnemonicOf(button->text());
            } else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy()) {
                letter = mnemonicOf(label->text());
            }
            if (!letter.isNull()) holders[letter] << control->objectName();
        }
        QStringList shared;
        for (auto at = holders.cbegin(); at != holders.cend(); ++at) {
            if (at->size() > 1) shared << QString(at.key()) + ": " + at->join(", ");
        }
        return shared;
    }

  private slots:
    // The row reached with the arrow keys goes up with Alt+V; what went up is, byte for byte,
    // what "e-Factura (XML)" saves, and the list shows its state as the system answers.
    void theChosenInvoiceGoesUpByItsLetter() {
        Fixture fx;
        QVERIFY(fx.open());
        auto* list = child<QTreeView>(fx.window, "ListView1");
        const int series = columnOf(list, "Serie document");
        QVERIFY(columnOf(list, "e-Factura") >= 0);
        QCOMPARE(cellOf(list, "FCT12", "e-Factura"), QString("netrimis"));
        QCOMPARE(cellOf(list, "FCT7", "e-Factura"), QString("netrimis"));

        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        while (list->model()->index(list->currentIndex().row(), series).data().toString() !=
               "FCT12") {
            const int before = list->currentIndex().row();
            QTest::keyClick(list, Qt::Key_Down);
            QVERIFY(list->currentIndex().row() != before);
        }
        auto* send = child<QToolButton>(fx.window, "cmdSpv");
        QTRY_VERIFY(send->isVisible());
        QVERIFY(send->isEnabled());
        QCOMPARE(withoutMnemonic(send->text()), QString("Trimite in SPV"));
        QCOMPARE(sharedLetters(fx.window), QStringList());

        // The file the window saves, to compare with what goes up.
        const std::filesystem::path saved = fx.company.home() / "FCT12.xml";
        fx.prompter.answerPath(saved.string());
        fx.prompter.answerNo();
        pressAlt(fx.window, 'f');
        QTRY_VERIFY(std::filesystem::exists(saved));

        pressAlt(fx.window, 'v');
        QTRY_COMPARE(fx.spv.uploads().size(), std::size_t{1});
        QVERIFY(fx.prompter.allAnswersUsed());
        QCOMPARE(fx.spv.uploads().front(), Files::read(saved));
        QCOMPARE(fx.spv.uploadQueries().front(), std::string("?cif=1&standard=UBL"));
        QCOMPARE(fx.prompter.messages().back(),
                 std::string("Factura FCT12 a fost trimisa in SPV (index 5000000001). Programul "
                             "afla singur raspunsul ANAF, la cateva minute."));
        QCOMPARE(cellOf(list, "FCT12", "e-Factura"), QString("in prelucrare"));
        QCOMPARE(cellOf(list, "FCT100", "e-Factura"), QString("netrimis"));
        // The buttons stay with the invoice sent.
        QCOMPARE(list->model()->index(list->currentIndex().row(), series).data().toString(),
                 QString("FCT12"));
        QVERIFY(send->isVisible());

        // Pressed again: the service refuses to send it twice and says why.
        pressAlt(fx.window, 'v');
        QTRY_VERIFY(fx.prompter.messages().back().find("a fost deja trimisa in SPV") !=
                    std::string::npos);
        QCOMPARE(fx.spv.uploads().size(), std::size_t{1});

        // Once the authority accepted it, the list shows the day, and the e-Factura filter
        // keeps it among the accepted ones.
        fx.service.follow();
        auto* state = child<QComboBox>(fx.window, "cboSpv");
        state->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(state->hasFocus());
        while (state->currentText() != "ok") QTest::keyClick(state, Qt::Key_Down);
        QCOMPARE(cellOf(list, "FCT12", "e-Factura"), QString("ok 09.03.2026"));
        QCOMPARE(cellOf(list, "FCT100", "e-Factura"), QString("(fara rand)"));
    }

    // Alt+D sends, after one question naming how many, the unsent invoices the list keeps:
    // never a cancelled one, never a proforma.
    void theUnsentInvoicesOfTheListGoUpAfterOneQuestion() {
        Fixture fx;
        QVERIFY(fx.open());
        auto* list = child<QTreeView>(fx.window, "ListView1");
        auto* batch = child<QPushButton>(fx.window, "cmdSpvNetrimise");
        QVERIFY(batch->isVisible());
        QVERIFY(batch->isEnabled());

        fx.prompter.answerNo();
        pressAlt(fx.window, 'd');
        QTRY_VERIFY(fx.prompter.allAnswersUsed());
        QCOMPARE(fx.prompter.shown().back().text,
                 std::string("Se trimit in SPV 2 facturi netrimise din lista, emise la "
                             "05.03.2026.\n\nO factura trimisa nu mai poate fi retrasa. "
                             "Continuati ?"));
        QVERIFY(fx.spv.uploads().empty());

        fx.prompter.answerYes();
        pressAlt(fx.window, 'd');
        QTRY_COMPARE(fx.spv.uploads().size(), std::size_t{2});
        QCOMPARE(fx.prompter.messages().back(), std::string("Trimise in SPV: 2 din 2 facturi."));
        QCOMPARE(cellOf(list, "FCT12", "e-Factura"), QString("in prelucrare"));
        QCOMPARE(cellOf(list, "FCT100", "e-Factura"), QString("in prelucrare"));
        QCOMPARE(cellOf(list, "FCT7", "e-Factura"), QString("netrimis"));

        // A proforma is never sent: the tab has neither the column's filter nor the action.
        child<QTabBar>(fx.window, "SSTab1")->setCurrentIndex(0);
        QVERIFY(!batch->isVisible());
        QVERIFY(!child<QComboBox>(fx.window, "cboSpv")->isVisible());
        QCOMPARE(
            columnOf(list, "e-Factura") >= 0 && !list->isColumnHidden(columnOf(list, "e-Factura")),
            false);
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmRapoarteSpv)
#include "tst_frmRapoarteSpv.moc"

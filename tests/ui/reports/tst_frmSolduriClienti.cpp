/*
 * Drives the client balances window from the keyboard with Qt Test. A fixture seeds a company
 * database with three unpaid invoices and fixes the clock. It also points a mail account at a
 * local SMTP server and wires the ageing model, reminders, PDF and CSV outputs to one scripted
 * prompter. Each test opens the window from its menu and acts through Alt letters and arrow keys
 * inside the window's modal loop. It then checks the list columns, the prompter's messages and
 * opened items, the recorded recipients and statements, and what the local server received.
 */
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

#include "../support/Controls.h"
#include "../support/ShownWindows.h"
#include "FixedClock.h"
#include "LocalSmtpServer.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/nomenclators/ClientStore.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/HttpClient.h"
#include "core/reports/ageing/AgeingModel.h"
#include "core/reports/csv/CsvExportFile.h"
#include "ui/reports/FrmSolduriClienti.h"

namespace quorint::test {

using namespace std::chrono_literals;

class TstFrmSolduriClienti : public QObject {
    Q_OBJECT

  private:
    // On 10.12.2026: Alfa SRL (contabil@alfa.ro) owes 300.00 due 01.10, Beta SRL (no address)
    // 119.00 due 20.11, Gama SRL 50.00 due 31.12.
    static bool store(PrintCompany& company) {
        // Only Alfa is added to the client store, with an address. Beta and Gama exist only as
        // client names on invoices, and the reminders test expects Beta to be reported as having
        // no address.
        ClientStore(company.db())
            .add({.ClientNume = "Alfa SRL", .ClientEmail = "contabil@alfa.ro"});
        // Each tuple becomes one invoice in series A. With the fixed clock, Alfa's due day is 70
        // days back and lands in 61-90, Beta's is 20 days back and lands in 1-30, and Gama's is
        // still ahead and lands in Nescadent.
        for (const auto& [number, client, due, total] :
             {std::tuple{"1", "Alfa SRL", "2026-10-01", "300.00"},
              std::tuple{"2", "Beta SRL", "2026-11-20", "119.00"},
              std::tuple{"3", "Gama SRL", "2026-12-31", "50.00"}}) {
            DocumentRow row = PrintCompany::invoice();
            row.SerieDocument = "A";
            row.NumarDocument = number;
            row.ClientNume = client;
            row.ClientEmail = "";
            row.DataDocument = "2026-09-01 00:00:00";
            row.ScadentaDocument = std::string(due) + " 00:00:00";
            row.TotalValoareValuta_Ron = total;
            row.ProdusTotalGENERAL = total;
            // The amount left to pay equals the whole total, so each invoice counts as fully
            // unpaid in every column it falls in.
            row.RestDePlata = total;
            company.add(row, {PrintCompany::line("Marfa", "1", total, "0", "21%")});
        }
        // The returned value exists only so the call can initialise `stored`, which comes right
        // after `company` in the fixture.
        return true;
    }

    // Members are built in declaration order: the company and its invoices first, then the models,
    // and the window last, after every model it takes. Destruction runs the other way, so the
    // window is destroyed before the models it refers to.
    struct Fixture {
        Fixture() {
            // The constructor body runs after every member exists, so server.port() is the port
            // the local server has already taken. Authentication is off to match the plain-mode
            // server.
            account.Alege(MailKind::Smtp);
            account.fields().server = "127.0.0.1";
            account.fields().port = std::to_string(server.port());
            account.fields().email = "office@firma.ro";
            account.fields().authenticate = false;
        }

        PrintCompany company;
        bool stored = store(company);
        LocalSmtpServer server{LocalSmtpServer::Mode::Plain};
        ScriptedPrompter prompter{[](const std::string&) {}};
        FixedClock clock{2026, 12, 10, 9, 0, 0};
        ProgramSettings settings{company.home() / "config.ini"};
        MailAccountModel account{
            company.db(), settings, prompter,
            SmtpClient({.connectTimeout = 2000ms, .responseTimeout = 1s, .totalTimeout = 10000ms},
                       {}),
            PublicAddress("", HttpClient())};
        ReportPdf pdf{prompter, clock,
                      DocumentPdf::Place{company.home(), "RO1", company.settingsFile(), "", true}};
        CsvExportFile exporter{company.home(), prompter, clock, ';'};
        // The factory builds a fresh SendMailModel on the fixture's shared account each time the
        // reminders call it.
        PaymentReminders reminders{company.db(), prompter, clock, pdf, [this] {
                                       return std::make_unique<SendMailModel>(
                                           account, prompter, PublicAddress("", HttpClient()),
                                           company.home(), "Firma Test SRL", "RO1",
                                           "www.quorint.ro");
                                   }};
        AgeingModel model{company.db(), prompter, clock, pdf, exporter, reminders};
        std::vector<std::string> recipients;
        std::vector<std::string> statements;
        // The send dialog as the user answers it: "Trimite".
        FrmSolduriClienti window{
            model,
            [this](SendMailModel& mail) {
                // Records the address and sends at once instead of showing the dialog. Every
                // reminder that reaches this callback therefore lands both in `recipients` and at
                // the local server.
                recipients.push_back(mail.recipient);
                mail.cmdSend_Click();
            },
            [this](const std::string& client) { statements.push_back(client); }};
    };

    // Runs `drive` inside the window's modal loop, opened from the menu.
    static void whileOpenFromMenu(Fixture& fx, std::function<void()> drive) {
        whileOpen(
            fx.window, [&fx] { fx.window.openFromMenu(); }, std::move(drive));
    }

  private slots:
    void showsWhatEachClientOwesByDaysPastDue() {
        Fixture fx;
        whileOpenFromMenu(fx, [&fx] {
            auto* list = child<QTreeView>(fx.window, "lvSolduri");
            // The reread button holds the focus on opening, which the later Tab presses start
            // from.
            QVERIFY(child<QPushButton>(fx.window, "cmdReciteste")->hasFocus());
            // Rows are the three clients, an empty separator row, then the totals row. Each
            // bucket's total is the sum of the client rows above it.
            QCOMPARE(column(list, "Client"),
                     (QStringList{"Alfa SRL", "Beta SRL", "Gama SRL", "", "Total:"}));
            QCOMPARE(column(list, "61-90 zile"),
                     (QStringList{"300.00", "0.00", "0.00", "", "300.00"}));
            QCOMPARE(column(list, "1-30 zile"),
                     (QStringList{"0.00", "119.00", "0.00", "", "119.00"}));
            QCOMPARE(column(list, "Nescadent"),
                     (QStringList{"0.00", "0.00", "50.00", "", "50.00"}));

            // No client chosen yet: the statement asks for one.
            QTest::keyClick(&fx.window, Qt::Key_F, Qt::AltModifier);
            // QTRY polls the event loop, because the action runs after keyClick has already
            // returned.
            QTRY_COMPARE(fx.prompter.messages().size(), std::size_t{1});
            // Tab reaches the list on its first row; two rows down is Gama.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(&fx.window, Qt::Key_F, Qt::AltModifier);
            // Two Down presses from the first row land on the third row, Gama. Only Gama's name
            // reaches the statement callback.
            QTRY_COMPARE(fx.statements, std::vector<std::string>{"Gama SRL"});

            QTest::keyClick(&fx.window, Qt::Key_P, Qt::AltModifier);
            // Alt+P and Alt+E each make the prompter record one more opened item, so the count
            // goes from 1 to 2.
            QTRY_COMPARE(fx.prompter.opened().size(), std::size_t{1});
            QTest::keyClick(&fx.window, Qt::Key_E, Qt::AltModifier);
            QTRY_COMPARE(fx.prompter.opened().size(), std::size_t{2});
        });
        // Checked after the window has closed: the only message of the whole run is the request to
        // choose a client.
        QCOMPARE(fx.prompter.messages(), std::vector<std::string>{AgeingModel::kChooseClient});
    }

    // The chosen client's reminder through the send dialog, its day shown at once; then one
    // question for every client with something past due.
    void remindersToTheChosenClientAndToAll() {
        Fixture fx;
        whileOpenFromMenu(fx, [&fx] {
            auto* list = child<QTreeView>(fx.window, "lvSolduri");
            // Tab reaches the list on its first row: Alfa is chosen.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(list->hasFocus());
            QTest::keyClick(&fx.window, Qt::Key_M, Qt::AltModifier);
            QTRY_COMPARE(fx.recipients, std::vector<std::string>{"contabil@alfa.ro"});
            // The local server holds exactly one message, the one sent through the recipient
            // callback.
            QCOMPARE(fx.server.received(1).size(), std::size_t{1});
            // The list is refreshed after sending, and Alfa's row shows the fixed clock's day as
            // its last reminder.
            QTRY_COMPARE(column(list, "Ultimul memento").at(0), QString("10.12.2026"));
            // The refresh keeps the current row on Alfa instead of moving it.
            QCOMPARE(list->currentIndex().row(), 0);

            // Gama owes nothing past due.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(&fx.window, Qt::Key_M, Qt::AltModifier);
            // Gama has nothing past due, so a message comes instead of the send callback, and
            // `recipients` stays at one.
            QTRY_COMPARE(fx.prompter.messages().size(), std::size_t{2});
            QCOMPARE(fx.recipients.size(), std::size_t{1});

            // Set before Alt+T so that the prompter answers yes to the question asked for each
            // client.
            fx.prompter.answerYes();
            QTest::keyClick(&fx.window, Qt::Key_T, Qt::AltModifier);
            QTRY_COMPARE(fx.prompter.messages().size(), std::size_t{3});
            // Two messages at the server: Alfa's earlier one and Alfa's again. Beta has something
            // past due but no address, so nothing is sent to Beta.
            QCOMPARE(fx.server.received(2).size(), std::size_t{2});
        });
        const auto messages = fx.prompter.messages();
        QCOMPARE(messages.size(), std::size_t{3});
        QCOMPARE(messages[1], std::string(PaymentReminders::kNothingOverdue));
        // The third message is the summary, and it names Beta among the clients left unsent.
        QVERIFY(messages[2].find("Fara adresa de email (netrimis): Beta SRL.") !=
                std::string::npos);
    }

    void theRemindersTextIsEditedFromItsButton() {
        Fixture fx;
        whileOpenFromMenu(fx, [&fx] {
            // The dialog opens once the button's click has run: it is looked for until then.
            auto* answer = new QTimer(&fx.window);
            QObject::connect(answer, &QTimer::timeout, [answer] {
                auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                // Polls every 20 ms until the dialog is the active modal widget, then stops, so it
                // answers only once.
                if (dialog == nullptr) return;
                answer->stop();
                auto* text = dialog->findChild<QPlainTextEdit*>();
                QVERIFY(text != nullptr);
                // Ctrl+A selects the existing text, so the typed words replace it instead of being
                // appended.
                QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(text, "Va rugam sa platiti.");
                QTest::mouseClick(
                    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
            });
            answer->start(20);
            QTest::keyClick(&fx.window, Qt::Key_X, Qt::AltModifier);
            // The edited text becomes the reminders' default text once OK has been clicked.
            QTRY_COMPARE(fx.reminders.defaultText(), std::string("Va rugam sa platiti."));
        });
    }
};

}  // namespace quorint::test

// Creates the application object and runs every private slot of the test class in order.
QTEST_MAIN(quorint::test::TstFrmSolduriClienti)
#include "tst_frmSolduriClienti.moc"

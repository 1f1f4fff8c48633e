/*
 * Drives the reports window with simulated input: invoice FCT12 is selected, the email button
 * opens the send dialog, and the test fills it in and sends it to a local SMTP server on a
 * loopback port. The fixture stores two invoices and points the SMTP account at that server
 * without authentication. It also wires the window's mail callback to build a SendMailModel and
 * run FrmSendMail modally. Because exec() blocks, the dialog is read and sent from a whenShown
 * handler before the email click returns. The server's message is then compared with the dialog's
 * texts and the saved PDF.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <chrono>
#include <functional>

#include "../support/Controls.h"
#include "../support/ReportsWindow.h"
#include "../support/ShownWindows.h"
#include "Files.h"
#include "FixedClock.h"
#include "LocalSmtpServer.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"
#include "ui/mail/FrmSendMail.h"
#include "ui/reports/FrmRapoarte.h"

namespace quorint::test {

using namespace std::chrono_literals;

// The reports window sending an invoice through the send dialog, as the program wires them,
// to a real SMTP server.
class TstFrmRapoarteMail : public QObject {
    Q_OBJECT

  private:
    // Stores FCT12 for Alfa SRL and FCT13 for Beta SRL, one line each; it returns true only so it
    // can initialise `stored`, which runs it right after `company` is built.
    static bool store(PrintCompany& company) {
        for (const auto& [number, client, email] :
             {std::tuple{"12", "Alfa SRL", "contabil@alfa.ro"},
              std::tuple{"13", "Beta SRL", "office@beta.ro"}}) {
            DocumentRow row = PrintCompany::invoice();
            row.SerieDocument = "FCT";
            row.NumarDocument = number;
            row.ClientNume = client;
            row.ClientEmail = email;
            company.add(row, {PrintCompany::line("Surub", "1", "119.00")});
        }
        return true;
    }

    // Members are built in declaration order, so `company` exists before `stored`, `settings`,
    // `mail` and `reports` use it.
    struct Fixture {
        Fixture() {
            mail.Alege(MailKind::Smtp);
            MailFields& fields = mail.fields();
            fields.server = "127.0.0.1";
            // The constructor body runs after every member exists, so the server already has its
            // port here.
            fields.port = std::to_string(server.port());
            fields.email = "office@firma.ro";
            fields.authenticate = false;
        }

        LocalSmtpServer server{LocalSmtpServer::Mode::Plain};
        PrintCompany company;
        bool stored = store(company);
        ScriptedPrompter prompter{[](const std::string&) {}};
        FixedClock clock{2026, 2, 10, 9, 0, 0};
        ProgramSettings settings{company.home() / "config.ini"};
        MailAccountModel mail{
            company.db(), settings, prompter,
            SmtpClient({.connectTimeout = 2000ms, .responseTimeout = 2s, .totalTimeout = 10000ms},
                       {}),
            PublicAddress("", HttpClient())};
        ReportsWindow reports{
            company, prompter, clock, [this](const ReportRowActions::Mail& prepared) {
                SendMailModel dialog(mail, prompter, PublicAddress("", HttpClient()),
                                     company.home(), "Firma SRL", "RO1", "www.quorint.ro");
                dialog.Deschide(prepared.subject, prepared.recipient, prepared.pdf);
                FrmSendMail(dialog, &window).exec();
            }};
        FrmRapoarte& window = reports.window;
    };

  private slots:
    void sendsTheChosenInvoiceWithItsPdfToItsClient() {
        Fixture fx;
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        auto* list = fx.window.findChild<QTreeView*>("ListView1");
        QVERIFY(list != nullptr);
        const int series = columnOf(list, "Serie document");
        int row = -1;
        // Scans every row and keeps the last match; if none matches, row stays -1 and the check
        // below fails.
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            if (list->model()->index(r, series).data().toString() == "FCT12") row = r;
        }
        QVERIFY(row >= 0);
        // Clicking the centre of the series cell selects that row, which the email button then
        // acts on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, series)).center());

        // Read inside, checked outside: a failed check must not leave the dialog open.
        bool dialogShown = false;
        QString recipient;
        QString subject;
        QString attachment;
        whenShown<FrmSendMail>([&](FrmSendMail* dialog) {
            dialogShown = true;
            recipient = dialog->findChild<QComboBox*>("cboSendTo")->currentText();
            subject = dialog->findChild<QLineEdit*>("txtSubiect")->text();
            attachment = dialog->findChild<QLineEdit*>("txtAttach")->text();
            auto* message = dialog->findChild<QPlainTextEdit*>("txtMesajHTML");
            message->setFocus();
            QTest::keyClick(message, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(message, " Plata in 30 de zile.");
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdSend"), Qt::LeftButton);
            // Escape closes the dialog so exec() returns and the click on cmdEmail can finish.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(fx.window.findChild<QToolButton*>("cmdEmail"), Qt::LeftButton);
        QVERIFY(dialogShown);
        QCOMPARE(recipient, QString("contabil@alfa.ro"));
        QCOMPARE(subject, QString("Factura FCT12"));

        // Asks the server for what it received, passing 1 as the expected count.
        const auto received = fx.server.received(1);
        QCOMPARE(received.size(), std::size_t{1});
        const auto& mail = received[0];
        QCOMPARE(mail.header("Subject"), std::string("Factura FCT12"));
        QCOMPARE(mail.envelopeTo, std::vector<std::string>{"contabil@alfa.ro"});
        QCOMPARE(mail.attachmentCount, 1);
        QCOMPARE(mail.attachmentType, std::string("application/pdf"));
        // The dialog shows the file name followed by " (" and more text, so only the prefix is
        // compared.
        QVERIFY2(attachment.startsWith(QString::fromStdString(mail.attachmentName) + " ("),
                 qPrintable(attachment));
        QCOMPARE(mail.attachmentBytes,
                 Files::read(fx.company.home() / "temp" / mail.attachmentName));
        // The typed text lands after the message's existing closing, at Ctrl+End.
        QVERIFY(mail.html.find("Va multumesc ! Plata in 30 de zile.") != std::string::npos);
        // "Emailul a fost transmis cu succes ! " is exactly 36 characters, so the rest of the
        // message is ignored.
        QCOMPARE(fx.prompter.shown().back().text.substr(0, 36),
                 std::string("Emailul a fost transmis cu succes ! "));
    }
};

}  // namespace quorint::test

// Creates the application and runs each private slot as a test.
QTEST_MAIN(quorint::test::TstFrmRapoarteMail)
#include "tst_frmRapoarteMail.moc"

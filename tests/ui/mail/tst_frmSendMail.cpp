/*
 * Tests FrmSendMail over a SendMailModel whose account has been set, through MailAccountModel, to
 * plain SMTP at a LocalSmtpServer on 127.0.0.1. The Dialog fixture writes a small PDF into a
 * temporary directory and builds both models; open then calls Deschide with a subject, recipient
 * and that file, and only afterwards creates and shows the window, so the window starts from a
 * prefilled model. Tests check the prefilled widgets, the red recipient, what the server receives,
 * the focus after an empty recipient, and the attachment handed to the prompter.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "LocalSmtpServer.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "ui/mail/FrmSendMail.h"

namespace quorint::test {

using namespace std::chrono_literals;

// The dialog over the supplier's own server, a real SMTP server on 127.0.0.1.
struct Dialog {
    Dialog() {
        // The empty braces create the company with a default-constructed relay account; the
        // account used here is filled in by hand below.
        CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db.emplace(Database::open(dir.path() / "RO1.db", "pw"));
        mail = std::make_unique<MailAccountModel>(
            *db, settings, prompter,
            SmtpClient({.connectTimeout = 2000ms, .responseTimeout = 1s, .totalTimeout = 10000ms},
                       {}),
            PublicAddress("", HttpClient()));
        // Alege switches the model to MailKind::Smtp before its fields are written, so the server,
        // port and email set next belong to that kind.
        mail->Alege(MailKind::Smtp);
        mail->fields().server = "127.0.0.1";
        // The port comes from the local server, which is a member and therefore already running
        // when this constructor body executes.
        mail->fields().port = std::to_string(server.port());
        mail->fields().email = "office@firma.ro";
        // The temporary ofstream writes and closes the file by the end of this statement, so the
        // attachment is complete before SendMailModel is built.
        std::ofstream(pdf) << "%PDF-1.4 test";
        model = std::make_unique<SendMailModel>(*mail, prompter, PublicAddress("", HttpClient()),
                                                dir.path(), "Firma SRL", "RO1", "www.quorint.ro");
    }
    // Deschide must run before the window is constructed, because the window displays what the
    // model already holds; the returned reference stays valid while the fixture keeps window.
    FrmSendMail& open(const std::string& recipient) {
        model->Deschide("Factura FCT 12", recipient, pdf);
        window = std::make_unique<FrmSendMail>(*model);
        window->show();
        return *window;
    }
    template <typename Widget>
    Widget* find(const char* name) const {
        return window->findChild<Widget*>(name);
    }

    TempDir dir;
    LocalSmtpServer server{LocalSmtpServer::Mode::Plain};
    ProgramSettings settings{dir.path() / "config.ini"};
    std::optional<Database> db;
    ScriptedPrompter prompter{[](const std::string&) {}};
    // pdf is initialised from dir, which is declared above it, so the path exists when the
    // constructor writes the file.
    std::filesystem::path pdf = dir.path() / "Factura FCT 12.pdf";
    std::unique_ptr<MailAccountModel> mail;
    std::unique_ptr<SendMailModel> model;
    // window is declared last, so it is destroyed first, before the models it displays.
    std::unique_ptr<FrmSendMail> window;
};

class TstFrmSendMail : public QObject {
    Q_OBJECT

  private slots:
    // Checks the object name, title, prefilled recipient, subject, attachment line, body text,
    // labels and tooltip, and that the window fits within 1366 by 768.
    void showsThePrefilledMailUnderTheOldNames() {
        Dialog d;
        auto& window = d.open("client@exemplu.ro");
        QCOMPARE(window.objectName(), QString("frmSendMail"));
        QCOMPARE(window.windowTitle(), QString("Trimite email"));
        QCOMPARE(d.find<QComboBox>("cboSendTo")->currentText(), QString("client@exemplu.ro"));
        QCOMPARE(d.find<QLineEdit>("txtSubiect")->text(), QString("Factura FCT 12"));
        // The 13-byte test file is shown as 0 Kb because the size is given in whole kilobytes.
        QCOMPARE(d.find<QLineEdit>("txtAttach")->text(), QString("Factura FCT 12.pdf (0 Kb)"));
        QVERIFY(d.find<QLineEdit>("txtAttach")->isReadOnly());
        QCOMPARE(d.find<QPlainTextEdit>("txtMesajHTML")->toPlainText(),
                 QString("Buna ziua\nVa trimit atasat documentul\n\nVa multumesc !"));
        QCOMPARE(d.find<QLabel>("lblIp")->text(), QString("My IP: 0.0.0.0"));
        QCOMPARE(d.find<QPushButton>("cmdSend")->text(), QString("&Trimite   "));
        QCOMPARE(d.find<QToolButton>("cmdOpenFile")->toolTip(), QString(" Vizualizare fisier ! "));
        QVERIFY(window.width() <= 1366 && window.height() <= 768);
    }

    // A recipient ending in .info fails the address check and is shown in red, yet sending still
    // goes ahead; the typed "<b>" reaches the server escaped as "&lt;b&gt;", and the button is
    // enabled again afterwards.
    void paintsAFailingRecipientRedAndStillSends() {
        Dialog d;
        d.open("client@exemplu.info");
        auto* to = d.find<QComboBox>("cboSendTo");
        QCOMPARE(to->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
        d.find<QPlainTextEdit>("txtMesajHTML")->setPlainText("Text nou <b>");
        QTest::mouseClick(d.find<QPushButton>("cmdSend"), Qt::LeftButton);
        const auto received = d.server.received(1);
        QCOMPARE(received.size(), std::size_t{1});
        QVERIFY(received[0].html.find("Text nou &lt;b&gt;") != std::string::npos);
        QVERIFY(d.find<QPushButton>("cmdSend")->isEnabled());
        // Setting a passing address turns the text black, so the colour follows edits made after
        // opening.
        to->setEditText("client@exemplu.ro");
        QCOMPARE(to->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // With no recipient, the click shows exactly one message, moves the focus from txtSubiect to
    // cboSendTo and sends nothing.
    void anEmptyRecipientPutsTheFocusThere() {
        Dialog d;
        d.open("");
        // The window is made active first, because a widget only reports focus inside the active
        // window.
        d.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.window.get()));
        d.find<QLineEdit>("txtSubiect")->setFocus();
        QTest::mouseClick(d.find<QPushButton>("cmdSend"), Qt::LeftButton);
        QCOMPARE(d.prompter.messages().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(d.prompter.messages()[0]),
                 QString("Introduceti adresa de email !"));
        // QTRY_VERIFY polls, since the focus may move only after the click has returned.
        QTRY_VERIFY(d.find<QComboBox>("cboSendTo")->hasFocus());
        QVERIFY(d.server.received(0).empty());
    }

    // The view button hands the prompter the attachment's full path exactly once, not the name
    // shown in txtAttach.
    void theViewButtonOpensTheAttachment() {
        Dialog d;
        d.open("client@exemplu.ro");
        QTest::mouseClick(d.find<QToolButton>("cmdOpenFile"), Qt::LeftButton);
        QCOMPARE(d.prompter.opened().size(), std::size_t{1});
        QCOMPARE(d.prompter.opened()[0], d.pdf.string());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmSendMail)
#include "tst_frmSendMail.moc"

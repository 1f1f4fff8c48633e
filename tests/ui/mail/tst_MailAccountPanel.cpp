/*
 * Drives MailAccountPanel through its widgets, found by object name, against a MailAccountModel
 * built on a new company database in a temporary directory. The Panel fixture creates the
 * database, opens it, runs Incarca on the model and only then builds and shows the panel, so each
 * test starts from a freshly loaded model. Tests click the kind radio buttons and type into line
 * edits, then check what is visible or editable, the text colour, and what reached the model, the
 * database or a local SMTP server.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "LocalSmtpServer.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RelayAccount.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/MailAccountStore.h"
#include "ui/mail/MailAccountPanel.h"

namespace quorint::test {

using namespace std::chrono_literals;

// A new company's mail accounts in the panel.
struct Panel {
    Panel() {
        // The relay account takes its sender and scrambled password from the same settings object
        // that the model is given below.
        CompanySchema::Creaza_Baza_Date_Firma(
            dir.path() / "RO1.db", "pw", "Firma", "RO1",
            RelayAccount{"127.0.0.1", settings.relaySender(), settings.relayPasswordScrambled()});
        // db is optional so it can be declared as a member and constructed only here, after the
        // database file exists.
        db.emplace(Database::open(dir.path() / "RO1.db", "pw"));
        // The connect, response and total timeouts limit how long a test can wait on an SMTP
        // exchange that never completes.
        model = std::make_unique<MailAccountModel>(
            *db, settings, prompter,
            SmtpClient({.connectTimeout = 2000ms, .responseTimeout = 1s, .totalTimeout = 10000ms},
                       {}),
            PublicAddress("", HttpClient()));
        // Incarca runs before the panel is constructed, so the panel starts from a loaded model.
        model->Incarca();
        panel = std::make_unique<MailAccountPanel>(*model);
        panel->show();
    }
    template <typename Widget>
    Widget* find(const char* name) const {
        return panel->findChild<Widget*>(name);
    }
    // isVisibleTo answers whether the widget would be visible whenever the panel is, so the result
    // does not depend on the window manager having mapped the window yet.
    bool shown(const char* name) const { return find<QWidget>(name)->isVisibleTo(panel.get()); }
    // A field counts as editable only when it is both enabled and not read-only, so either way of
    // locking it makes this false.
    bool editable(const char* name) const {
        auto* edit = find<QLineEdit>(name);
        return edit->isEnabled() && !edit->isReadOnly();
    }

    // dir is declared first, so it is built before settings and the database use its path and
    // destroyed after them.
    TempDir dir;
    ProgramSettings settings{dir.path() / "config.ini"};
    std::optional<Database> db;
    // The callback ignores every message; answers such as answerYes are queued on the prompter
    // before the action that asks.
    ScriptedPrompter prompter{[](const std::string&) {}};
    std::unique_ptr<MailAccountModel> model;
    // panel is declared after model, so it is destroyed first, while the model it refers to still
    // exists.
    std::unique_ptr<MailAccountPanel> panel;
};

class TstMailAccountPanel : public QObject {
    Q_OBJECT

  private slots:
    // Walks the three kinds in turn: the starting kind shows port 587 with the server,
    // authentication and account locked; optGmail fills the server and shows a masked, editable
    // password; optFurnizor frees the server and leaves the account fields locked until
    // authentication is ticked.
    void eachKindShowsItsFields() {
        Panel p;
        QVERIFY(p.find<QRadioButton>("optQuorint")->isChecked());
        QCOMPARE(p.find<QLineEdit>("txtPort")->text(), QString("587"));
        QVERIFY(!p.editable("txtSMTP"));
        QVERIFY(!p.shown("txtParola"));
        QVERIFY(p.shown("chkAutentificare"));
        QVERIFY(!p.find<QCheckBox>("chkAutentificare")->isEnabled());
        QVERIFY(p.shown("txtCont") && !p.editable("txtCont"));

        p.find<QRadioButton>("optGmail")->click();
        QCOMPARE(p.find<QLabel>("lblEmail")->text(), QString("&Email (Gmail):"));
        QCOMPARE(p.find<QLineEdit>("txtSMTP")->text(), QString("smtp.gmail.com"));
        QVERIFY(p.shown("txtParola") && p.editable("txtParola"));
        QVERIFY(!p.shown("chkAutentificare"));
        QVERIFY(!p.shown("txtCont"));
        QCOMPARE(p.find<QLineEdit>("txtParola")->echoMode(), QLineEdit::Password);

        p.find<QRadioButton>("optFurnizor")->click();
        QCOMPARE(p.find<QLabel>("lblEmail")->text(), QString("&Email:"));
        QVERIFY(p.editable("txtSMTP"));
        QVERIFY(!p.shown("txtParola"));
        QVERIFY(!p.editable("txtCont"));
        // The click ticks the box, and only then do txtCont and txtParolaCont become editable.
        p.find<QCheckBox>("chkAutentificare")->click();
        QVERIFY(p.editable("txtCont") && p.editable("txtParolaCont"));
    }

    void theEmailTurnsRedWhileItFailsTheCheck() {
        Panel p;
        p.find<QRadioButton>("optFurnizor")->click();
        auto* email = p.find<QLineEdit>("txtEmail");
        // Clearing first makes the typed text the whole field, whatever the kind left there.
        email->clear();
        QTest::keyClicks(email, "office@firma.info");
        QCOMPARE(email->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::keyClick(email, Qt::Key_Backspace);
        QTest::keyClick(email, Qt::Key_Backspace);
        QCOMPARE(email->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(p.model->fields().email, std::string("office@firma.in"));
    }

    // With server, port and email typed for optFurnizor and a Yes queued, cmdAplica sends one mail
    // to the local server, stores account 2 as active, and leaves the same kind checked with the
    // button enabled again.
    void aTestAnsweredYesMakesTheShownKindActive() {
        Panel p;
        LocalSmtpServer server(LocalSmtpServer::Mode::Plain);
        p.find<QRadioButton>("optFurnizor")->click();
        // Each pair names a line edit and the text to type into it; the port is taken from the
        // local server so that the send reaches it.
        for (const auto& [name, text] : {std::pair{"txtSMTP", std::string("127.0.0.1")},
                                         std::pair{"txtPort", std::to_string(server.port())},
                                         std::pair{"txtEmail", std::string("office@firma.ro")}}) {
            auto* edit = p.find<QLineEdit>(name);
            edit->clear();
            QTest::keyClicks(edit, QString::fromStdString(text));
        }
        // The answer must be queued before the click, because the question is asked while the
        // click is handled.
        p.prompter.answerYes();
        QTest::mouseClick(p.find<QPushButton>("cmdAplica"), Qt::LeftButton);
        QCOMPARE(server.received(1).size(), std::size_t{1});
        QCOMPARE(MailAccountStore(*p.db).activeId(), std::optional<int>(2));
        QVERIFY(p.find<QRadioButton>("optFurnizor")->isChecked());
        QVERIFY(p.find<QPushButton>("cmdAplica")->isEnabled());
    }
};

}  // namespace quorint::test

// QTEST_MAIN creates the application and runs each private slot as a test; the .moc include
// supplies the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(quorint::test::TstMailAccountPanel)
#include "tst_MailAccountPanel.moc"

/*
 * Tests the e-Factura tab of the configuration window. SpvTab builds a company database, the
 * configuration and picture models, an SpvService against FakeSpv and an SpvAccountModel, then
 * opens FrmConfigurare on that tab with an SpvAccountPanel. One test types the client id, secret
 * and redirect by their label letters and finishes the authorisation with an address the
 * ScriptedPrompter pastes back. The other uses a localhost redirect and plays the browser's return
 * over raw TCP sockets, timed by whenWaiting, which polls for the modal waiting dialog. Both read
 * the result back through a fresh SpvAccountStore over the same database.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../support/Controls.h"
#include "FakeSpv.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/efactura/spv/SpvAccountModel.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/efactura/QtRedirectReceiver.h"
#include "ui/efactura/SpvAccountPanel.h"

namespace quorint::test {

namespace fs = std::filesystem;

// The configuration window's e-Factura tab over a company and a fake of the authority.
struct SpvTab {
    // The company database is created before it is opened, and each model is built after
    // everything it takes by reference, so the construction order here must not change.
    explicit SpvTab(const QTemporaryDir& dir) : root(dir.path().toStdString()) {
        CompanySchema::Creaza_Baza_Date_Firma(root / "RO1.db", "pw", "Firma", "RO1", {});
        db = std::make_unique<Database>(Database::open(root / "RO1.db", "pw"));
        const CurrentCompany company{.cui = "RO1",
                                     .databaseFileName = "RO1.db",
                                     .localDatabasePath = root / "RO1.db",
                                     .settingsFile = root / "RO1.ini"};
        configuration =
            std::make_unique<ConfigurationModel>(*db, prompter, decoder, company, root / "img");
        pictures = std::make_unique<CompanyPictures>(root / "img", "RO1", prompter, decoder);
        service =
            std::make_unique<SpvService>(*db, prompter, clock,
                                         SpvClient({spv.baseUrl(), spv.baseUrl(), "test"},
                                                   HttpClient(), [](std::chrono::milliseconds) {}),
                                         root / "efactura");
        account = std::make_unique<SpvAccountModel>(*db, *service, prompter, receiver, clock);
        window = std::make_unique<FrmConfigurare>(*configuration, *pictures);
        // openOn selects the e-Factura tab before the window is shown, which the first test checks
        // as the current widget.
        window->setSpvPanel(new SpvAccountPanel(*account));
        window->openOn(ConfigurationModel::Tab::Spv);
        window->show();
    }
    template <typename T>
    T* child(const char* name) const {
        return test::child<T>(*window, name);
    }
    // Alt plus a label's letter moves the focus to that label's field or fires that button.
    void alt(char letter) const { QTest::keyClick(window.get(), letter, Qt::AltModifier); }
    // Alt and the letter of a field's label, then the text typed into it.
    void type(char letter, const char* field, const QString& text) const {
        alt(letter);
        auto* line = child<QLineEdit>(field);
        // The focus arrives only once the shortcut event is processed, hence the polling.
        // selectAll makes the typed text replace earlier contents, which the second redirect
        // relies on.
        QTRY_VERIFY(line->hasFocus());
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // Loads the account from the database on every call, so QTRY_COMPARE can poll until the model
    // has written.
    SpvAccountStore::Account stored() const { return SpvAccountStore(*db).load(); }

    fs::path root;
    ScriptedPrompter prompter{[](const std::string&) {}};
    FixedClock clock{2026, 12, 14, 10, 0, 0};
    FakeSpv spv;
    QtPictureDecoder decoder;
    QtRedirectReceiver receiver;
    // The plain members above are declared first, so they are built before the constructor body
    // uses them. The unique_ptrs are destroyed in reverse order, window first and database last,
    // so nothing outlives what it refers to.
    std::unique_ptr<Database> db;
    std::unique_ptr<ConfigurationModel> configuration;
    std::unique_ptr<CompanyPictures> pictures;
    std::unique_ptr<SpvService> service;
    std::unique_ptr<SpvAccountModel> account;
    std::unique_ptr<FrmConfigurare> window;
};

class TstSpvAccountPanel : public QObject {
    Q_OBJECT

  private:
    // A port nobody listens on now.
    static quint16 freePort() {
        // Port 0 lets the system choose a free port. The probe closes when it goes out of scope,
        // which leaves the port free but not reserved.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Runs `act` on the window waiting for the browser once it is up.
    static void whenWaiting(std::function<void(QDialog*)> act) {
        // The waiting dialog runs modally, so the test body is blocked until it closes. A
        // parentless timer ticking every 10 ms inside that modal loop is how the test gets to act.
        // The object name check skips any other modal widget, and the timer keeps ticking until
        // the right dialog appears.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != "frmAsteptareAutorizare") return;
            // Stopping before act means the callback runs once, even if act spins the event loop.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        });
        timer->start();
    }

  private slots:
    // The fields typed by their letters, the secret hidden; "Autorizeaza" opens the browser and
    // takes the address pasted back; the secret is kept and never shown again.
    void theFieldsAndAnAuthorisationByThePastedAddress() {
        QTemporaryDir dir;
        SpvTab tab(dir);
        QVERIFY(QTest::qWaitForWindowActive(tab.window.get()));
        QCOMPARE(tab.child<QTabWidget>("tabConfigurare")->currentWidget(),
                 tab.child<QWidget>("tabSpv"));
        // The e-Factura tab sits at index 7 of the tab widget.
        QCOMPARE(tab.child<QTabWidget>("tabConfigurare")->tabText(7), QString("e-Factura"));
        auto* secret = tab.child<QLineEdit>("txtSpvClientSecret");
        QCOMPARE(secret->echoMode(), QLineEdit::Password);

        tab.type('i', "txtSpvClientId", FakeSpv::kClientId);
        tab.type('e', "txtSpvClientSecret", FakeSpv::kClientSecret);
        tab.type('d', "txtSpvRedirect", "https://firma.ro/anaf");
        // The pasted address is queued before Alt+A. Its code query parameter is FakeSpv's
        // expected code, and the tokens obtained for it include the access token "acces-2".
        tab.prompter.answerText("https://firma.ro/anaf?code=" + std::string(FakeSpv::kCode));
        tab.alt('a');
        QTRY_COMPARE(tab.stored().AccessToken, std::string("acces-2"));
        // All queued answers being used shows that the panel asked for the pasted address.
        QVERIFY(tab.prompter.allAnswersUsed());
        QCOMPARE(tab.prompter.opened().size(), std::size_t{1});
        // The only address opened is FakeSpv's authorize endpoint with its query string.
        QVERIFY(QString::fromStdString(tab.prompter.opened()[0])
                    .startsWith(
                        QString::fromStdString(tab.spv.baseUrl() + "/anaf-oauth2/v1/authorize?")));
        QCOMPARE(tab.stored().ClientSecret, std::string(FakeSpv::kClientSecret));
        QCOMPARE(tab.child<QLabel>("lblSpvStare")->text(),
                 QString("Autorizat; tokenul de acces expira la 14.03.2027 10:00 si se reinnoieste "
                         "singur."));

        // The secret is kept, and no control holds it.
        QCOMPARE(secret->text(), QString());
        QVERIFY(secret->placeholderText().contains("pastrat"));
        // Each line edit in the window is checked, and a failure names the control that still
        // holds the secret.
        for (QLineEdit* line : tab.window->findChildren<QLineEdit*>()) {
            QVERIFY2(!line->text().contains(FakeSpv::kClientSecret),
                     qPrintable(line->objectName()));
        }
        // Another address saved by its letter keeps it.
        tab.type('d', "txtSpvRedirect", "https://firma.ro/alta");
        // Saving with Alt+V while the secret field is empty updates the redirect, and the stored
        // secret stays as it was.
        tab.alt('v');
        QTRY_COMPARE(tab.stored().RedirectUri, std::string("https://firma.ro/alta"));
        QCOMPARE(tab.stored().ClientSecret, std::string(FakeSpv::kClientSecret));
    }

    // A redirect on this computer: the browser's return is received on its port, a stray
    // request answered "not found" on the way; the window waiting gives up with Escape.
    void anAuthorisationReceivedOnThisComputer() {
        QTemporaryDir dir;
        SpvTab tab(dir);
        QVERIFY(QTest::qWaitForWindowActive(tab.window.get()));
        const quint16 port = freePort();
        // A port of 0 means the probe could not listen at all.
        QVERIFY(port != 0);
        tab.type('i', "txtSpvClientId", FakeSpv::kClientId);
        tab.type('e', "txtSpvClientSecret", FakeSpv::kClientSecret);
        // A localhost redirect on the probed port makes the panel receive the browser's return
        // itself, instead of asking for a pasted address.
        tab.type('d', "txtSpvRedirect", QString("http://localhost:%1/callback").arg(port));

        // The replies are appended as they arrive, because readyRead may deliver a response in
        // several pieces.
        QByteArray stray;
        QByteArray page;
        QTcpSocket favicon;
        QTcpSocket browser;
        // Runs only once the waiting dialog is up, so the receiver is listening by then. A favicon
        // request goes first. The callback request is sent only after the full header block of the
        // favicon reply arrives, so the receiver must answer the stray request and keep listening.
        whenWaiting([&](QDialog*) {
            // By the time the dialog waits, the authorize address has been opened once.
            QCOMPARE(tab.prompter.opened().size(), std::size_t{1});
            QObject::connect(&favicon, &QTcpSocket::connected, [&] {
                favicon.write("GET /favicon.ico HTTP/1.1\r\nHost: localhost\r\n\r\n");
            });
            QObject::connect(&favicon, &QTcpSocket::readyRead, [&] {
                stray += favicon.readAll();
                if (!stray.contains("\r\n\r\n")) return;
                // Only then the browser's own return.
                QObject::connect(&browser, &QTcpSocket::connected, [&] {
                    browser.write("GET /callback?code=" + QByteArray(FakeSpv::kCode) +
                                  " HTTP/1.1\r\nHost: localhost\r\n\r\n");
                });
                QObject::connect(&browser, &QTcpSocket::readyRead,
                                 [&] { page += browser.readAll(); });
                browser.connectToHost(QHostAddress::LocalHost, port);
            });
            favicon.connectToHost(QHostAddress::LocalHost, port);
        });
        tab.alt('a');
        QTRY_COMPARE(tab.stored().AccessToken, std::string("acces-2"));
        // The stray request gets 404, while the callback gets a 200 page that tells the user to
        // close the window.
        QVERIFY(stray.startsWith("HTTP/1.1 404"));
        QTRY_VERIFY(page.startsWith("HTTP/1.1 200 OK"));
        QVERIFY(page.contains("Puteti inchide aceasta fereastra"));
        // Nothing was pasted.
        QVERIFY(tab.prompter.allAnswersUsed());
        QVERIFY(tab.prompter.unexpected().empty());

        // Given up with Escape: nothing asked, nothing kept, the port free again.
        whenWaiting([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        // Back from the waiting window, as a desktop gives the focus back.
        tab.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.window.get()));
        // A second authorisation opens the browser again (a second opened address), and Escape in
        // its waiting dialog is queued beforehand by whenWaiting.
        tab.alt('a');
        QTRY_COMPARE(tab.prompter.opened().size(), std::size_t{2});
        // Once the dialog is gone, the configuration window is the active modal widget again.
        QTRY_VERIFY(QApplication::activeModalWidget() == tab.window.get());
        // The earlier token stays stored after the cancelled attempt.
        QCOMPARE(tab.stored().AccessToken, std::string("acces-2"));
        QVERIFY(tab.prompter.unexpected().empty());
        QTcpServer again;
        // Listening on the same port succeeds only if the receiver released it when the wait was
        // cancelled.
        QVERIFY(again.listen(QHostAddress::LocalHost, port));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstSpvAccountPanel)
#include "tst_SpvAccountPanel.moc"

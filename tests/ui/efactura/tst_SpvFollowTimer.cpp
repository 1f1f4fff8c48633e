#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "FakeSpv.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvFollower.h"
#include "core/efactura/spv/SpvService.h"
#include "ui/efactura/SpvFollowTimer.h"
#include "ui/platform/WaitingEvents.h"
#include "ui/shell/FrmDashboard.h"

namespace quorint::test {

// The rounds the main window makes by itself: never inside a dialog or a request's wait, and
// what they find on the dashboard.
class TstSpvFollowTimer : public QObject {
    Q_OBJECT

  private:
    // An invoice sent as the user sends it, now in progress.
    static bool sent(PrintCompany& company, FakeSpv& spv, const Clock& clock) {
        DocumentRow row = PrintCompany::invoice();
        row.FurnizorSediu = "Str. Lunga nr. 1, Brasov";
        row.ClientSediu = "Str. Scurta nr. 2, Cluj-Napoca";
        company.add(row, {PrintCompany::line("Surub", "1", "50.00", "9.50")});
        SpvAccountStore accounts(company.db());
        accounts.saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                 "https://localhost/callback");
        accounts.saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, 0);
        ScriptedPrompter user;
        return SpvService(company.db(), user, clock, client(spv), company.home() / "efactura")
            .send({"Factura", "AB", "12"});
    }

    static SpvClient client(FakeSpv& spv) {
        return SpvClient({spv.baseUrl(), spv.baseUrl(), "test"}, HttpClient(),
                         [](std::chrono::milliseconds) {});
    }

    // The fake's state requests so far.
    static long asked(const FakeSpv& spv) {
        const auto requests = spv.requests();
        return std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
            return request.find("stareMesaj") != std::string::npos;
        });
    }

  private slots:
    void roundsKeepOutOfDialogsAndWaitsAndTellTheDashboard() {
        PrintCompany company;
        FakeSpv spv;
        FixedClock clock{2026, 3, 9, 11, 30, 0};
        QVERIFY(sent(company, spv, clock));
        SpvFollower follower(company.db(), clock, client(spv), company.home() / "efactura");
        FrmDashboard dashboard;
        SpvFollowTimer rounds(follower,
                              [&dashboard](const QString& text) { dashboard.showSpvNotice(text); });
        dashboard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
        auto* notice = dashboard.findChild<QLabel*>("lblSpv");
        QVERIFY(notice != nullptr);

        // A dialog is open: the round waits for later.
        bool inDialog = true;
        QDialog dialog(&dashboard);
        QTimer::singleShot(0, &dialog, [&] {
            inDialog = rounds.tick();
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(!inDialog);
        // So does one inside a request's wait.
        bool inWait = true;
        QTimer::singleShot(0, this, [&] { inWait = rounds.tick(); });
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                WaitingEvents::process();
                return !inWait;
            }(),
            2000);
        QCOMPARE(asked(spv), 0L);

        QVERIFY(rounds.tick());
        QCOMPARE(asked(spv), 1L);
        // Still processed, and three days left to its deadline: nothing to say yet.
        QVERIFY(!notice->isVisible());
        QVERIFY(rounds.tick());
        QCOMPARE(asked(spv), 2L);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QString("e-Factura, 11:30: Factura AB12 a fost primita in SPV"));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstSpvFollowTimer)
#include "tst_SpvFollowTimer.moc"

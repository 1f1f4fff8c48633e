/*
 * Drives the received-invoices window from the keyboard against FakeSpv. The account store is
 * given application credentials and tokens, and two UBL invoices are queued on FakeSpv. The window
 * then starts empty, and Alt+A fills its list. Alt+F moves the focus to the list, and Enter and
 * Alt+V open PDF renderings through the ScriptedPrompter, which records each path it is asked to
 * open. Alt+S saves the invoices as zips into a folder the prompter answers, and Escape closes the
 * window. The store, the service and the inbox model all share the one company database.
 */
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "FakeSpv.h"
#include "Files.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvInboxModel.h"
#include "core/efactura/spv/SpvService.h"
#include "ui/efactura/FrmSpvPrimite.h"

namespace quorint::test {

// The window of the invoices suppliers sent, against a fake of the e-Factura online system,
// driven by the keyboard.
class TstFrmSpvPrimite : public QObject {
    Q_OBJECT

  private:
    // Builds a minimal UBL 2 invoice where only the number and the supplier name vary. The issue
    // date and the 238.00 RON total are fixed, which is why the row compared later ends in
    // "02.03.2026" and "238.00 RON".
    static std::string ubl(const std::string& number, const std::string& supplier) {
        return "<?xml version=\"1.0\"?><Invoice "
               "xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
               "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:"
               "CommonAggregateComponents-2\" "
               "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:"
               "CommonBasicComponents-2\"><cbc:ID>" +
               number +
               "</cbc:ID><cbc:IssueDate>2026-03-02</cbc:IssueDate><cac:AccountingSupplierParty>"
               "<cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>" +
               supplier +
               "</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party>"
               "</cac:AccountingSupplierParty><cac:LegalMonetaryTotal><cbc:PayableAmount "
               "currencyID=\"RON\">238.00</cbc:PayableAmount></cac:LegalMonetaryTotal></Invoice>";
    }

    // Collects the texts of every column of a top-level row. An index past the end gives an empty
    // list, because the loop stops on a null item, so a missing row fails the comparison instead
    // of crashing.
    static QStringList row(QTreeWidget* list, int index) {
        QStringList cells;
        QTreeWidgetItem* item = list->topLevelItem(index);
        for (int c = 0; item != nullptr && c < item->columnCount(); ++c) cells << item->text(c);
        return cells;
    }

  private slots:
    void listsShowsAndSavesTheReceivedInvoicesByKeys() {
        PrintCompany company;
        SpvAccountStore accounts(company.db());
        // Credentials and tokens are stored before the service is built, so it has what it needs
        // for the calls Alt+A and the PDF and save actions make to FakeSpv.
        accounts.saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                 "https://localhost/callback");
        accounts.saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, 0);
        FakeSpv spv;
        const std::string first = ubl("TIP-1", "Tipografia Nord SRL");
        // The first argument is the id the saved files are named after (3001293434.pdf,
        // 3001293434.zip); the second shows up in the row's third column, next to the supplier.
        spv.receive("3001293434", "14273906", first);
        spv.receive("3001293435", "22398145", ubl("HC-9", "Hartie si Carton SRL"));
        ScriptedPrompter prompter{[](const std::string&) {}};
        FixedClock clock{2026, 3, 9, 9, 0, 0};
        // The wait function handed to SpvClient does nothing, so no pause the client makes slows
        // the test.
        SpvService service(company.db(), prompter, clock,
                           SpvClient({spv.baseUrl(), spv.baseUrl(), "test"}, HttpClient(),
                                     [](std::chrono::milliseconds) {}),
                           company.home() / "efactura");
        SpvInboxModel model(company.db(), service, prompter);
        FrmSpvPrimite window(model);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* list = window.findChild<QTreeWidget*>("lstPrimite");
        auto* state = window.findChild<QLabel*>("lblStare");
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(state->text(), QString("Nicio factura primita in SPV."));
        QVERIFY(!window.findChild<QPushButton*>("cmdPDF")->isEnabled());

        // Alt+A fetches the list from FakeSpv. QTRY_COMPARE polls because the rows arrive only
        // after that round trip.
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(state->text(), QString("2 facturi primite in SPV."));
        // TIP-1, received first, ends up in the second row (index 1).
        QCOMPARE(row(list, 1), (QStringList{"13.12.2026 12:00", "Tipografia Nord SRL", "14273906",
                                            "TIP-1", "02.03.2026", "238.00 RON"}));

        // The list's letter, the second row, Enter: its PDF.
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 1);
        // Enter on that row opens the PDF of TIP-1. The file's content must equal FakeSpv's
        // rendering of the same XML that was queued for it.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(prompter.opened().size(), std::size_t{1});
        QCOMPARE(Files::read(prompter.opened().back()), FakeSpv::renderingOf(first));
        // Back to row 0, HC-9, whose id is 3001293435; Alt+V opens the current row's PDF, named
        // after that id.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(prompter.opened().size(), std::size_t{2});
        QVERIFY(QString::fromStdString(prompter.opened().back()).endsWith("3001293435.pdf"));

        const std::filesystem::path folder = company.home() / "primite";
        // The folder is queued on the prompter before Alt+S, because the save asks for a path
        // while it runs.
        prompter.answerPath(folder.string());
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(std::filesystem::exists(folder / "3001293434.zip"));
        // Both zips exist although only one row was current, so the save covers every listed
        // invoice.
        QVERIFY(std::filesystem::exists(folder / "3001293435.zip"));
        // No question beyond the queued folder was asked at any point in the test.
        QVERIFY(prompter.unexpected().empty());

        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmSpvPrimite)
#include "tst_FrmSpvPrimite.moc"

/*
 * Tests FrmNomenclator and the windows it opens, each test on a fresh company database holding one
 * VAT rate. Rows are seeded through ClientStore, ProductStore or SupplierStore, the window is
 * opened on a tab, and dialogs raised by a click or key are driven from whenShown handlers whose
 * flags are checked as soon as that click or key returns. Results are checked both in the list
 * models, cell by cell, and in the tables through SQL; cleanup closes any popup left open and
 * fails on unexpected prompts.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "../support/MenuTexts.h"
#include "../support/ScreenFit.h"
#include "../support/ShownWindows.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"
#include "ui/nomenclators/FrmEditClientNomenclator.h"
#include "ui/nomenclators/FrmEditProdusNomenclator.h"
#include "ui/nomenclators/FrmInlocuireMultiplaTVA.h"
#include "ui/nomenclators/FrmNomenclator.h"

namespace quorint::test {

// Reads through the model rather than the view, so hidden columns such as 0 and 12 still count in
// the column index.
QString cell(const QTableView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

class TstFrmNomenclator : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempDir> dir_;
    std::optional<Database> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;

    // Unlike nomenclator in the import test, this does not wait for activation; tests that need
    // focus across windows activate the window themselves.
    std::unique_ptr<FrmNomenclator> open(NomenclatorModel::Tab tab) {
        auto window = std::make_unique<FrmNomenclator>(*db_, *prompter_);
        window->showTab(tab);
        window->show();
        return window;
    }

  private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        CompanySchema::Creaza_Baza_Date_Firma(dir_->path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_->path() / "RO1.db", "pw"));
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        // One rate, whatever a new company starts with: the replacement window proposes it.
        VatRateStore(*db_).replaceAll({VatRateRow{
            .DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
    }
    void cleanup() {
        // A popup left open by a failing test would keep grabbing input in the next test, so it is
        // closed before the checks.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QCOMPARE(prompter_->unexpected(), std::vector<std::string>{});
        db_.reset();
        dir_.reset();
    }

    // Enter on the empty edit window is refused with one message; after the fields are filled and
    // the box ticked, Enter on the code saves and closes it, and the list shows the new client.
    void addsAClientThroughTheWindows() {
        auto window = open(NomenclatorModel::Tab::Clienti);
        QCOMPARE(window->windowTitle(), QStringLiteral("Nomenclator"));
        QVERIFY(fitsASmallScreen(*window));
        auto* list = window->findChild<QTableView*>("ListView1");
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 0);

        bool filled = false;
        whenShown<FrmEditClientNomenclator>([&](FrmEditClientNomenclator* edit) {
            QCOMPARE(edit->objectName(), QStringLiteral("frmEditClientNomenclator"));
            QCOMPARE(edit->windowTitle(), QStringLiteral("Adauga client nou"));
            QVERIFY(fitsASmallScreen(*edit));
            auto* name = edit->findChild<QLineEdit*>("txtClientNume");
            auto* address = edit->findChild<QPlainTextEdit*>("txtClientSediu");
            auto* county = edit->findChild<QLineEdit*>("txtClientJudet");
            auto* code = edit->findChild<QLineEdit*>("txtClientCodFiscal");
            auto* shown = edit->findChild<QCheckBox*>("chkClientAfisazaObservatii");
            QVERIFY(name && address && county && code && shown);
            QCOMPARE(withoutMnemonic(shown->text()), QStringLiteral(" Se afisaza pe document ! "));
            // Enter on an empty window: the first check speaks and the name takes the focus.
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(prompter_->messages(),
                     std::vector<std::string>{"Introduceti numele cumparatorului !"});
            QVERIFY(edit->isVisible());
            QTest::keyClicks(name, QStringLiteral("Agro Nord SRL"));
            QTest::keyClicks(address, QStringLiteral("Str. Lunga 1"));
            QTest::keyClicks(county, QStringLiteral("Cluj"));
            QTest::keyClicks(code, QStringLiteral("RO1234"));
            // Space ticks the box, which is stored as -1 in ClientAfisazaObservatii.
            QTest::keyClick(shown, Qt::Key_Space);
            QTest::keyClick(code, Qt::Key_Return);
            filled = true;
        });
        // The handler runs while the click is being handled, so filled is already set when the
        // click returns.
        QTest::mouseClick(window->findChild<QPushButton*>("cmdAdaugaClient"), Qt::LeftButton);
        QVERIFY(filled);

        QCOMPARE(list->model()->rowCount(), 1);
        // Column 1 shows 1 for the first client, while columns 0 and 12 are hidden from the view.
        QCOMPARE(cell(list, 0, 1), QStringLiteral("1"));
        QCOMPARE(cell(list, 0, 2), QStringLiteral("Agro Nord SRL"));
        QCOMPARE(cell(list, 0, 5), QStringLiteral("RO1234"));
        QCOMPARE(
            Rows::select(*db_,
                         "SELECT ClientNume, ClientSediu, ClientJudet, "
                         "ClientCodFiscal, ClientAfisazaObservatii FROM tblDateClienti"),
            (std::vector<Rows::Row>{{"Agro Nord SRL", "Str. Lunga 1", "Cluj", "RO1234", "-1"}}));
        QVERIFY(list->isColumnHidden(0));
        QVERIFY(list->isColumnHidden(12));
    }

    // The search ro12 matches the fiscal code RO1234 and the name ro12 Consult, regardless of
    // case, and leaves out Beta, whose code RO5 does not contain it.
    void searchByFiscalCodeAndRowButtons() {
        ClientStore clients(*db_);
        clients.add({.ClientNume = "Agro Nord SRL", .ClientCodFiscal = "RO1234"});
        clients.add({.ClientNume = "Beta", .ClientCodFiscal = "RO5"});
        clients.add({.ClientNume = "ro12 Consult", .ClientCodFiscal = "RO9"});
        auto window = open(NomenclatorModel::Tab::Clienti);
        auto* list = window->findChild<QTableView*>("ListView1");
        auto* search = window->findChild<QLineEdit*>("txtCautare");
        auto* modify = window->findChild<QPushButton*>("cmdModificaClient");
        QVERIFY(list && search && modify);
        // The row buttons stay hidden until a row is current.
        QVERIFY(!modify->isVisible());
        QTest::keyClicks(search, QStringLiteral("ro12"));
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(cell(list, 0, 2), QStringLiteral("Agro Nord SRL"));
        QCOMPARE(cell(list, 1, 2), QStringLiteral("ro12 Consult"));

        list->setFocus();
        // Down on the focused list makes a row current, which shows the buttons.
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(modify->isVisible());
        // Delete on the row asks, and No keeps it.
        prompter_->answerNo();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(prompter_->shown().back().title, "Stergere client");
        QCOMPARE(list->model()->rowCount(), 2);
        // Clicking the search box hides the row buttons again.
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(!modify->isVisible());
    }

    // The edit window takes the focus and gives it back to the list, whose rows were read
    // again meanwhile: the buttons stay with the client that was edited.
    void theRowButtonsStayWithTheEditedClient() {
        ClientStore clients(*db_);
        clients.add({.ClientNume = "Agro Nord SRL", .ClientCodFiscal = "RO1234"});
        clients.add({.ClientNume = "Beta", .ClientCodFiscal = "RO5"});
        auto window = open(NomenclatorModel::Tab::Clienti);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* list = window->findChild<QTableView*>("ListView1");
        auto* remove = window->findChild<QPushButton*>("cmdStergeClient");
        // The click lands on the name cell of the second row, Beta, selecting it by its position
        // on screen.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 2)).center());
        QVERIFY(remove->isVisible());

        bool edited = false;
        whenShown<FrmEditClientNomenclator>([&](FrmEditClientNomenclator* edit) {
            auto* name = edit->findChild<QLineEdit*>("txtClientNume");
            // End moves the cursor past the existing name, so the typed text is appended, giving
            // Beta Impex.
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, QStringLiteral(" Impex"));
            QTest::keyClicks(edit->findChild<QPlainTextEdit*>("txtClientSediu"),
                             QStringLiteral("Str. Mare 2"));
            QTest::keyClicks(edit->findChild<QLineEdit*>("txtClientJudet"), QStringLiteral("Iasi"));
            QTest::keyClick(name, Qt::Key_Return);
            edited = true;
        });
        // Enter on the list opens the edit window for the current row.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(edited);
        // The desktop gives the activation back to the window under the closed one.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The short wait lets events queued by the activation run before the cell is read.
        QTest::qWait(50);
        QCOMPARE(cell(list, 1, 2), QStringLiteral("Beta Impex"));

        QVERIFY(remove->isVisible());
        prompter_->answerNo();
        QTest::mouseClick(remove, Qt::LeftButton);
        // The prompt quotes the edited name, which shows that the button still acts on the same
        // client after the reload.
        QCOMPARE(prompter_->shown().back().text, "Stergeti clientul \"Beta Impex\" ?");
    }

    // Filters products by ambalaj, selects both matches with Ctrl+A and replaces their rate
    // through the context menu; Transport, which is not listed, keeps 9% - Redusa.
    void replacesTheRateOfEveryListedProductFromThePopupMenu() {
        ProductStore products(*db_);
        for (const char* name : {"Ambalaj", "Transport", "Folie ambalaj"}) {
            products.add({.DenumireProdus = name,
                          .UM = "buc",
                          .PretUnitar = "10",
                          .PretUnitarIncExcTVA = false,
                          .CotaTVA = "9% - Redusa",
                          .Moneda = "RON"});
        }
        auto window = open(NomenclatorModel::Tab::Produse);
        auto* list = window->findChild<QTableView*>("ListView2");
        QTest::keyClicks(window->findChild<QLineEdit*>("txtCautareProdus"),
                         QStringLiteral("ambalaj"));
        // Ambalaj and Folie ambalaj both match, regardless of case.
        QCOMPARE(list->model()->rowCount(), 2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
        // With two rows selected, the modify button is hidden.
        QVERIFY(!window->findChild<QPushButton*>("cmdModificaProdus")->isVisible());

        bool replaced = false;
        // The handlers nest: the menu's handler registers the form's handler before pressing I,
        // which chooses the menu entry that opens the form.
        whenShown<QMenu>([&](QMenu* menu) {
            QCOMPARE(withoutMnemonic(menu->actions().at(0)->text()),
                     QStringLiteral("Inlocuire multipla cota TVA"));
            whenShown<FrmInlocuireMultiplaTVA>([&](FrmInlocuireMultiplaTVA* form) {
                QCOMPARE(form->windowTitle(), QStringLiteral("Inlocuire multipla TVA"));
                auto* rates = form->findChild<QComboBox*>("cboCotaTVA");
                // The form proposes the company's only rate, the one added in init.
                QCOMPARE(rates->currentText(), QStringLiteral("19% - Normala"));
                QTest::keyClick(rates, Qt::Key_Return);
                replaced = true;
            });
            QTest::keyClick(menu, Qt::Key_I);
        });
        // The Menu key opens the list's context menu.
        QTest::keyClick(list, Qt::Key_Menu);
        QVERIFY(replaced);
        QCOMPARE(prompter_->messages(),
                 std::vector<std::string>{"Cota TVA a fost inlocuita in randurile selectate !"});
        // Ordered by ID, the middle row is Transport, which was filtered out and so keeps its old
        // rate.
        QCOMPARE(Rows::select(*db_, "SELECT CotaTVA FROM tblNomenclator ORDER BY ID"),
                 (std::vector<Rows::Row>{{"19% - Normala"}, {"9% - Redusa"}, {"19% - Normala"}}));
        QCOMPARE(cell(list, 0, 7), QStringLiteral("19% - Normala"));
    }

    void aNonPayerEditsProductsWithoutVatFields() {
        SupplierStore suppliers(*db_);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = true;
        suppliers.save(supplier);
        // The edit window is built directly on the database and prompter, without FrmNomenclator.
        FrmEditProdusNomenclator edit(*db_, *prompter_, std::nullopt);
        edit.show();
        QVERIFY(!edit.findChild<QComboBox*>("cboCotaTVA")->isVisible());
        QVERIFY(edit.findChild<QComboBox*>("cboMoneda")->isVisible());
        auto* price = edit.findChild<QLineEdit*>("txtPretUnitar");
        // The price field drops the comma and the letter: typing 12,5a leaves 125.
        QTest::keyClicks(price, QStringLiteral("12,5a"));
        QCOMPARE(price->text(), QStringLiteral("125"));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmNomenclator)
#include "tst_frmNomenclator.moc"

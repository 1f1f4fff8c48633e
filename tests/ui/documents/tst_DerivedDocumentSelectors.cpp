/*
 * Exercises the two selection windows that start from issued invoices: one that reverses an
 * invoice and one that reopens a document for modification. Each test starts from two registered
 * invoices of series A, numbered 7 and 8. Init gives the main window callbacks that open the real
 * dialogs on the harness's database, clock and prompter. Because the dialogs run modally, each
 * test queues an onModal handler before triggering the menu action. The handler inspects and
 * drives the dialog and sets a flag, which the test checks afterwards to prove the handler ran.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "../support/Controls.h"
#include "../support/MainWindowHarness.h"
#include "../support/ShownWindows.h"
#include "Rows.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "ui/documents/FrmSelDocModificat.h"
#include "ui/documents/FrmSelFacturaStorno_Proforma_Aviz.h"

namespace quorint::test {

class TstDerivedDocumentSelectors : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowHarness> main_;
    // Built after the harness in init and destroyed before it in cleanup, since it is constructed
    // from the harness's database, editor and prompter.
    std::unique_ptr<DerivedDocuments> derived_;

    // Registers an invoice of series A through the editor, as a user would have.
    void issueInvoice(const std::string& client,
                      const std::vector<std::pair<const char*, const char*>>& lines) {
        DocumentEditor editor(main_->db(), main_->clock(), main_->prompter());
        editor.open(DocumentEditor::EntryPoint::Mnu_factura);
        editor.parties().client().setName(client);
        for (const auto& [quantity, price] : lines) {
            editor.setProdus("Servicii");
            editor.lines().setCantitate(quantity);
            editor.lines().setPretUM(price);
            editor.lines().setPretIncTVA(false);
            // Index 0 is the only VAT rate init stores, 19 %, applied to a price given without
            // VAT.
            editor.lines().selectCotaTVA(std::size_t{0});
            QVERIFY(editor.lines().Adauga().done);
        }
        // Queued before registering, so the confirmation asked on registration finds its answer.
        main_->prompter().answerYes();
        QVERIFY(editor.cmdInregistrare_Click().done);
    }

    // Clicks the list's row `row` on its client column.
    static void clickRow(QTreeView* list, int row) {
        // Column 2 holds the client name, or the "Total:" label on the last row.
        const QModelIndex index = list->model()->index(row, 2);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

  private slots:
    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        Database& db = main_->db();
        VatRateStore(db).replaceAll({VatRateRow{
            .DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                     .FurnizorSerieDocument = "A",
                                     .FurnizorPrimulNrDocument = 7,
                                     .FurnizorNrCurentDocument = 7,
                                     .FurnizorSerieActiva = "activ"});
        // Rates and the series must exist first. Agro Nord gets number 7: 2×100 plus 1×-20 is 180
        // without VAT and 214.20 with 19 % VAT. Beta gets number 8.
        issueInvoice("Agro Nord SRL", {{"2", "100"}, {"1", "-20"}});
        issueInvoice("Beta SRL", {{"1", "50"}});

        derived_ = std::make_unique<DerivedDocuments>(db, main_->editor(), main_->prompter());
        FrmMain& window = main_->window();
        window.setDocumentSelectors(
            [this](const std::string& sourceType) {
                FrmSelFacturaStorno_Proforma_Aviz(main_->db(), main_->clock(), *derived_,
                                                  sourceType, &main_->window())
                    .exec();
            },
            [this] {
                // The editor is prepared before the dialog opens, and the window learns from the
                // return value whether the selector acted.
                main_->editor().prepareForModification();
                FrmSelDocModificat selector(main_->db(), main_->clock(), *derived_,
                                            &main_->window());
                selector.exec();
                return selector.acted();
            });
        QVERIFY(main_->show());
    }

    void cleanup() {
        derived_.reset();
        main_.reset();
    }

    void anInvoiceIsReversedThroughItsSelectionWindow() {
        bool listed = false;
        // Registered before the menu action, because exec() blocks until this handler closes the
        // dialog.
        onModal([&listed](QWidget* selector) {
            QCOMPARE(selector->objectName(), QStringLiteral("frmSelFacturaStorno_Proforma_Aviz"));
            QCOMPARE(selector->windowTitle(), QStringLiteral("Stornare facturi"));
            auto* list = child<QTreeView>(selector, "ListView1");
            auto* action = child<QToolButton>(selector, "cmdStorno");
            QCOMPARE(action->toolTip(), QStringLiteral("Storneaza"));
            QVERIFY(!action->isVisible());
            // Newest first, then the empty row and "Total:".
            QCOMPARE(list->model()->rowCount(), 4);
            // Beta, number 8, is row 0, so the older Agro invoice sits on row 1.
            QCOMPARE(list->model()->index(1, 2).data().toString(), QStringLiteral("Agro Nord SRL"));
            QCOMPARE(list->model()->index(3, 2).data().toString(), QStringLiteral("Total:"));
            // The key column may not be widened.
            QVERIFY(list->header()->isSectionHidden(0));
            // Clicking the totals row keeps the reversal button hidden; only a document row shows
            // it.
            clickRow(list, 3);
            QVERIFY(!action->isVisible());
            clickRow(list, 1);
            QVERIFY(action->isVisible());
            listed = true;
            QTest::mouseClick(action, Qt::LeftButton);
        });
        child<QAction>(&main_->window(), "Mnu_factura_storno")->trigger();
        QVERIFY(listed);

        auto* lines = child<QTreeWidget>(&main_->window(), "ListView1");
        QCOMPARE(lines->topLevelItemCount(), 2);
        // The reversal negates the source's total, 214.20 becoming -214.20.
        QCOMPARE(child<QLineEdit>(&main_->window(), "txtTotalGENERAL")->text(),
                 QStringLiteral("-214.20"));
        // Yes answers the registration's confirmation; the handler below closes the message window
        // shown after registering.
        main_->prompter().answerYes();
        onModal([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdInchide")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&main_->window(), "cmdInregistrare"), Qt::LeftButton);

        // The reversal takes the next number of series A, 9, after invoices 7 and 8.
        QCOMPARE(Rows::select(main_->db(),
                              "SELECT SerieDocument, NumarDocument, ClientNume, ProdusTotalGENERAL "
                              "FROM tblDocumente WHERE TipDocument = 'Factura storno'"),
                 (std::vector<Rows::Row>{{"A", "9", "Agro Nord SRL", "-214.20"}}));
        // Each source line returns with its quantity negated: 2×100 gives -2 and -200.00, and
        // 1×-20 gives -1 and 20.00.
        QCOMPARE(Rows::select(main_->db(),
                              "SELECT ProdusDenumire, ProdusCantitate, ProdusValoareFaraTVA FROM "
                              "tblProduse WHERE TipDocument = 'Factura storno' ORDER BY ID"),
                 (std::vector<Rows::Row>{{"Stornare Servicii", "-2.00", "-200.00"},
                                         {"Stornare Servicii", "-1.00", "20.00"}}));
        QVERIFY(main_->prompter().unexpected().empty());

        // The reversal is no invoice to reverse.
        bool checked = false;
        onModal([&checked](QWidget* selector) {
            auto* list = child<QTreeView>(selector, "ListView1");
            // Still two invoices plus the empty and totals rows, so the registered reversal was
            // not added to this list.
            QCOMPARE(list->model()->rowCount(), 4);
            for (int row = 0; row < 2; ++row) {
                QVERIFY(list->model()->index(row, 3).data().toString() ==
                        QStringLiteral("Factura"));
            }
            checked = true;
            // Escape closes the selector without reversing anything.
            QTest::keyClick(selector, Qt::Key_Escape);
        });
        child<QAction>(&main_->window(), "Mnu_factura_storno")->trigger();
        QVERIFY(checked);
    }

    void aDocumentIsOpenedForModificationFromTheKeyboard() {
        bool seen = false;
        onModal([&seen](QWidget* selector) {
            QCOMPARE(selector->objectName(), QStringLiteral("frmSelDocModificat"));
            QCOMPARE(selector->windowTitle(),
                     QStringLiteral("Modificarea documentelor emise nu este recomandata !"));
            auto* tabs = child<QTabWidget>(selector, "TabStrip1");
            QCOMPARE(tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')),
                     QStringLiteral("Modificare Facturi"));
            QCOMPARE(child<QToolButton>(selector, "cmdModifica")->toolTip(),
                     QStringLiteral(" Modificare document ! "));
            auto* list = child<QTreeView>(selector, "ListView1");
            // The search narrows the list to the older invoice.
            auto* search = child<QLineEdit>(selector, "txtCautare");
            search->setFocus();
            QTest::keyClicks(search, QStringLiteral("agro"));
            // Only Agro's invoice matches the lower-case "agro", leaving it plus the empty and
            // "Total:" rows.
            QCOMPARE(list->model()->rowCount(), 3);
            // The proformas' tab has none.
            tabs->setCurrentIndex(0);
            // Switching tabs reloads the list for proformas, which none of the documents are.
            QCOMPARE(list->model()->rowCount(), 0);
            tabs->setCurrentIndex(1);
            list->setFocus();
            // Row 0 is now the Agro invoice; Return on it opens that document.
            list->setCurrentIndex(list->model()->index(0, 2));
            seen = true;
            QTest::keyClick(list, Qt::Key_Return);
        });
        child<QAction>(&main_->window(), "mnuModificareDocumente")->trigger();
        QVERIFY(seen);
        // Acting in the selector switches the main window's stack to the editor page.
        QCOMPARE(child<QStackedWidget>(&main_->window(), "stkPages")->currentWidget()->objectName(),
                 QStringLiteral("fraEditor"));
        // The editor holds invoice 7 with its two lines, as issued in init.
        QCOMPARE(child<QLineEdit>(&main_->window(), "txtNrDocument")->text(), QStringLiteral("7"));
        QCOMPARE(child<QTreeWidget>(&main_->window(), "ListView1")->topLevelItemCount(), 2);
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstDerivedDocumentSelectors)
#include "tst_DerivedDocumentSelectors.moc"

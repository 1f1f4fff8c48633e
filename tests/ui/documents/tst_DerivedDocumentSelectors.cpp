#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/HomeFolder.h"
#include "ui/documents/FrmSelDocModificat.h"
#include "ui/documents/FrmSelFacturaStorno_Proforma_Aviz.h"
#include "ui/shell/FrmMain.h"

namespace quorint::test {

namespace fs = std::filesystem;

class TstDerivedDocumentSelectors : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HomeFolder> home_;
    std::optional<Database> db_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<DocumentEditor> editor_;
    std::unique_ptr<DerivedDocuments> derived_;
    std::unique_ptr<MainModel> model_;
    std::unique_ptr<ExitSequence> exit_;
    std::unique_ptr<FrmMain> window_;

    template <typename T>
    static T* child(QWidget* parent, const char* name) {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) qFatal("no widget %s", name);
        return widget;
    }

    // Runs `step` on the modal window that the next action opens.
    static void onModal(std::function<void(QWidget*)> step) {
        QTimer::singleShot(0, [step = std::move(step)] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal != nullptr);
            step(modal);
        });
    }

    // Registers an invoice of series A through the editor, as a user would have.
    void issueInvoice(const std::string& client,
                      const std::vector<std::pair<const char*, const char*>>& lines) {
        DocumentEditor editor(*db_, *clock_, *prompter_);
        editor.open(DocumentEditor::EntryPoint::Mnu_factura);
        editor.parties().client().setName(client);
        for (const auto& [quantity, price] : lines) {
            editor.setProdus("Servicii");
            editor.lines().setCantitate(quantity);
            editor.lines().setPretUM(price);
            editor.lines().setPretIncTVA(false);
            editor.lines().selectCotaTVA(std::size_t{0});
            QVERIFY(editor.lines().Adauga().done);
        }
        prompter_->answerYes();
        QVERIFY(editor.cmdInregistrare_Click().done);
    }

    // Clicks the list's row `row` on its client column.
    static void clickRow(QTreeView* list, int row) {
        const QModelIndex index = list->model()->index(row, 2);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        home_ = std::make_unique<HomeFolder>(fs::path(dir_->path().toStdString()));
        fs::create_directories(home_->db());
        const fs::path file = home_->db() / "RO5002.db";
        CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma SRL", "RO5002", {});
        db_.emplace(Database::open(file, "pw"));
        VatRateStore(*db_).replaceAll({VatRateRow{
            .DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "A",
                                       .FurnizorPrimulNrDocument = 7,
                                       .FurnizorNrCurentDocument = 7,
                                       .FurnizorSerieActiva = "activ"});
        clock_ = std::make_unique<FixedClock>(2024, 12, 10, 9, 0, 0);
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        issueInvoice("Agro Nord SRL", {{"2", "100"}, {"1", "-20"}});
        issueInvoice("Beta SRL", {{"1", "50"}});

        editor_ = std::make_unique<DocumentEditor>(*db_, *clock_, *prompter_);
        derived_ = std::make_unique<DerivedDocuments>(*db_, *editor_, *prompter_);
        model_ = std::make_unique<MainModel>(SelectCompanyModel::companyFor(*home_, "RO5002"));
        exit_ = std::make_unique<ExitSequence>(*home_);
        exit_->setLocalBackup([] {});
        window_ = std::make_unique<FrmMain>(*model_, *exit_);
        window_->attachEditor(*editor_, *clock_, model_->company().settingsFile);
        window_->setDocumentSelectors(
            [this](const std::string& sourceType) {
                FrmSelFacturaStorno_Proforma_Aviz(*db_, *clock_, *derived_, sourceType,
                                                  window_.get())
                    .exec();
            },
            [this] {
                editor_->prepareForModification();
                FrmSelDocModificat selector(*db_, *clock_, *derived_, window_.get());
                selector.exec();
                return selector.acted();
            });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        window_.reset();
        exit_.reset();
        model_.reset();
        derived_.reset();
        editor_.reset();
        prompter_.reset();
        db_.reset();
        home_.reset();
        dir_.reset();
    }

    void anInvoiceIsReversedThroughItsSelectionWindow() {
        bool listed = false;
        onModal([&listed](QWidget* selector) {
            QCOMPARE(selector->objectName(), QStringLiteral("frmSelFacturaStorno_Proforma_Aviz"));
            QCOMPARE(selector->windowTitle(), QStringLiteral("Stornare facturi"));
            auto* list = child<QTreeView>(selector, "ListView1");
            auto* action = child<QToolButton>(selector, "cmdStorno");
            QCOMPARE(action->toolTip(), QStringLiteral("Storneaza"));
            QVERIFY(!action->isVisible());
            // Newest first, then the empty row and "Total:".
            QCOMPARE(list->model()->rowCount(), 4);
            QCOMPARE(list->model()->index(1, 2).data().toString(), QStringLiteral("Agro Nord SRL"));
            QCOMPARE(list->model()->index(3, 2).data().toString(), QStringLiteral("Total:"));
            // The key column may not be widened.
            QVERIFY(list->header()->isSectionHidden(0));
            clickRow(list, 3);
            QVERIFY(!action->isVisible());
            clickRow(list, 1);
            QVERIFY(action->isVisible());
            listed = true;
            QTest::mouseClick(action, Qt::LeftButton);
        });
        child<QAction>(window_.get(), "Mnu_factura_storno")->trigger();
        QVERIFY(listed);

        auto* lines = child<QTreeWidget>(window_.get(), "ListView1");
        QCOMPARE(lines->topLevelItemCount(), 2);
        QCOMPARE(child<QLineEdit>(window_.get(), "txtTotalGENERAL")->text(),
                 QStringLiteral("-214.20"));
        prompter_->answerYes();
        onModal([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdInchide")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(window_.get(), "cmdInregistrare"), Qt::LeftButton);

        QCOMPARE(Rows::select(*db_,
                              "SELECT SerieDocument, NumarDocument, ClientNume, ProdusTotalGENERAL "
                              "FROM tblDocumente WHERE TipDocument = 'Factura storno'"),
                 (std::vector<Rows::Row>{{"A", "9", "Agro Nord SRL", "-214.20"}}));
        QCOMPARE(Rows::select(*db_,
                              "SELECT ProdusDenumire, ProdusCantitate, ProdusValoareFaraTVA FROM "
                              "tblProduse WHERE TipDocument = 'Factura storno' ORDER BY ID"),
                 (std::vector<Rows::Row>{{"Stornare Servicii", "-2.00", "-200.00"},
                                         {"Stornare Servicii", "-1.00", "20.00"}}));
        QVERIFY(prompter_->unexpected().empty());

        // The reversal is no invoice to reverse.
        onModal([](QWidget* selector) {
            auto* list = child<QTreeView>(selector, "ListView1");
            QCOMPARE(list->model()->rowCount(), 4);
            for (int row = 0; row < 2; ++row) {
                QVERIFY(list->model()->index(row, 3).data().toString() ==
                        QStringLiteral("Factura"));
            }
            QTest::keyClick(selector, Qt::Key_Escape);
        });
        child<QAction>(window_.get(), "Mnu_factura_storno")->trigger();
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
            QCOMPARE(list->model()->rowCount(), 3);
            // The proformas' tab has none.
            tabs->setCurrentIndex(0);
            QCOMPARE(list->model()->rowCount(), 0);
            tabs->setCurrentIndex(1);
            list->setFocus();
            list->setCurrentIndex(list->model()->index(0, 2));
            seen = true;
            QTest::keyClick(list, Qt::Key_Return);
        });
        child<QAction>(window_.get(), "mnuModificareDocumente")->trigger();
        QVERIFY(seen);
        QCOMPARE(child<QStackedWidget>(window_.get(), "stkPages")->currentWidget()->objectName(),
                 QStringLiteral("fraEditor"));
        QCOMPARE(child<QLineEdit>(window_.get(), "txtNrDocument")->text(), QStringLiteral("7"));
        QCOMPARE(child<QTreeWidget>(window_.get(), "ListView1")->topLevelItemCount(), 2);
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstDerivedDocumentSelectors)
#include "tst_DerivedDocumentSelectors.moc"

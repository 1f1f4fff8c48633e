#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/HomeFolder.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/nomenclators/FrmNomenclator.h"
#include "ui/shell/FrmMain.h"

namespace quorint::test {

namespace fs = std::filesystem;

// The main window with the windows that administer what its editor offers: a series added in
// the configuration window and a client added in the nomenclator are offered by the editor.
class TstConfigurationFeedsTheEditor : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HomeFolder> home_;
    std::optional<Database> db_;
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    std::unique_ptr<ScriptedPrompter> prompter_;
    QtPictureDecoder decoder_;
    std::unique_ptr<DocumentEditor> editor_;
    std::unique_ptr<MainModel> model_;
    std::unique_ptr<ExitSequence> exit_;
    std::unique_ptr<ConfigurationModel> configuration_;
    std::unique_ptr<CompanyPictures> pictures_;
    std::unique_ptr<FrmMain> window_;
    std::unique_ptr<FrmConfigurare> frmConfigurare_;

    // Runs `step` on the window named `name` once the next action has shown it.
    static void whenShown(const QString& name, std::function<void(QWidget*)> step,
                          int triesLeft = 300) {
        QTimer::singleShot(10, [name, step = std::move(step), triesLeft]() mutable {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == name && window->isVisible()) {
                    step(window);
                    return;
                }
            }
            if (triesLeft > 0) whenShown(name, std::move(step), triesLeft - 1);
        });
    }

    static QStringList itemsOf(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        home_ = std::make_unique<HomeFolder>(fs::path(dir_->path().toStdString()));
        fs::create_directories(home_->db());
        const fs::path file = home_->db() / "RO5002.db";
        CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma SRL", "RO5002", {});
        db_.emplace(Database::open(file, "pw"));
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        editor_ = std::make_unique<DocumentEditor>(*db_, clock_, *prompter_);
        model_ = std::make_unique<MainModel>(SelectCompanyModel::companyFor(*home_, "RO5002"));
        exit_ = std::make_unique<ExitSequence>(*home_);
        exit_->setLocalBackup([] {});
        configuration_ = std::make_unique<ConfigurationModel>(*db_, *prompter_, decoder_,
                                                              model_->company(), home_->img());
        pictures_ = std::make_unique<CompanyPictures>(home_->img(), "RO5002", *prompter_, decoder_);
        window_ = std::make_unique<FrmMain>(*model_, *exit_);
        frmConfigurare_ =
            std::make_unique<FrmConfigurare>(*configuration_, *pictures_, window_.get());
        window_->attachEditor(*editor_, clock_, model_->company().settingsFile);
        window_->attachConfiguration(*frmConfigurare_);
        window_->setNomenclatorOpener([this](bool products) {
            FrmNomenclator::open(
                *db_, *prompter_,
                products ? NomenclatorModel::Tab::Produse : NomenclatorModel::Tab::Clienti,
                window_.get());
        });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        frmConfigurare_.reset();
        window_.reset();
        pictures_.reset();
        configuration_.reset();
        exit_.reset();
        model_.reset();
        editor_.reset();
        prompter_.reset();
        db_.reset();
        home_.reset();
        dir_.reset();
    }

    void aSeriesAndAClientAddedInTheirWindowsAreOfferedByTheEditor() {
        auto* stack = window_->findChild<QStackedWidget*>("stkPages");

        // A type without series: the answer Yes opens the series tab for it. A new company's
        // "TVA la incasare" was never stored, so closing the window asks to save the supplier
        // data: No.
        prompter_->answerYes();
        prompter_->answerNo();
        bool seriesAdded = false;
        whenShown(QStringLiteral("frmConfigurare"), [&seriesAdded](QWidget* configuration) {
            QCOMPARE(configuration->findChild<QComboBox*>("cboTipDocument")->currentText(),
                     QStringLiteral("Proforma"));
            QTest::keyClicks(configuration->findChild<QLineEdit*>("txtSerie"),
                             QStringLiteral("PF"));
            auto* add = configuration->findChild<QPushButton*>("cmdAdaugaSerie");
            add->setFocus();
            QTest::keyClick(add, Qt::Key_Space);
            seriesAdded = true;
            QTest::keyClick(configuration, Qt::Key_Escape);
        });
        window_->findChild<QAction*>("Mnu_factura_proforma")->trigger();
        QVERIFY(seriesAdded);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraDashboard"));

        bool clientAdded = false;
        whenShown(QStringLiteral("frmNomenclator"), [&clientAdded](QWidget* nomenclator) {
            whenShown(QStringLiteral("frmEditClientNomenclator"), [&clientAdded](QWidget* edit) {
                auto* name = edit->findChild<QLineEdit*>("txtClientNume");
                QTest::keyClicks(name, QStringLiteral("Beta Construct SRL"));
                QTest::keyClicks(edit->findChild<QPlainTextEdit*>("txtClientSediu"),
                                 QStringLiteral("Str. Lunga 1"));
                QTest::keyClicks(edit->findChild<QLineEdit*>("txtClientJudet"),
                                 QStringLiteral("Cluj"));
                QTest::keyClicks(edit->findChild<QLineEdit*>("txtClientCodFiscal"),
                                 QStringLiteral("RO1234"));
                QTest::mouseClick(edit->findChild<QPushButton*>("cmdAdauga"), Qt::LeftButton);
                clientAdded = true;
            });
            QTest::mouseClick(nomenclator->findChild<QPushButton*>("cmdAdaugaClient"),
                              Qt::LeftButton);
            QTest::keyClick(nomenclator, Qt::Key_Escape);
        });
        window_->findChild<QAction*>("mnuClienti")->trigger();
        QVERIFY(clientAdded);

        window_->findChild<QAction*>("Mnu_factura_proforma")->trigger();
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        QCOMPARE(itemsOf(window_->findChild<QComboBox*>("cboSerieDocument")),
                 QStringList{QStringLiteral("PF")});
        QCOMPARE(window_->findChild<QLineEdit*>("txtNrDocument")->text(), QStringLiteral("1"));
        QVERIFY(itemsOf(window_->findChild<QComboBox*>("cboClientNume"))
                    .contains(QStringLiteral("Beta Construct SRL")));
        QVERIFY(prompter_->unexpected().empty());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstConfigurationFeedsTheEditor)
#include "tst_ConfigurationFeedsTheEditor.moc"

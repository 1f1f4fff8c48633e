/*
 * Drives the main window through the configuration window and the client nomenclator, then checks
 * that the proforma editor offers what they added. init builds the harness, then a configuration
 * model and company pictures that share its database, prompter and home folder plus the local
 * decoder, attaches the configuration window to the main window and installs the nomenclator
 * opener. The test queues prompter answers and registers whenShown handlers before triggering each
 * menu action, so the handlers act on each window as it appears. cleanup releases the objects in
 * the reverse order of their dependencies.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "../support/MainWindowHarness.h"
#include "../support/ShownWindows.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/nomenclators/FrmNomenclator.h"

namespace quorint::test {

// The main window with the windows that administer what its editor offers: a series added in
// the configuration window and a client added in the nomenclator are offered by the editor.
class TstConfigurationFeedsTheEditor : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowHarness> main_;
    // Shared by reference with configuration_ and pictures_; it is declared before them, so it is
    // destroyed after them.
    QtPictureDecoder decoder_;
    std::unique_ptr<ConfigurationModel> configuration_;
    std::unique_ptr<CompanyPictures> pictures_;
    // Holds references to configuration_ and pictures_, so cleanup resets it before either of
    // them.
    std::unique_ptr<FrmConfigurare> frmConfigurare_;

    // Keeps index order and duplicates, so a comparison against a QStringList also checks order
    // and count.
    static QStringList itemsOf(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

  private slots:
    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        const HomeFolder& home = main_->home();
        configuration_ = std::make_unique<ConfigurationModel>(
            main_->db(), main_->prompter(), decoder_, main_->company(), home.img());
        pictures_ = std::make_unique<CompanyPictures>(home.img(), MainWindowHarness::kCui,
                                                      main_->prompter(), decoder_);
        FrmMain& window = main_->window();
        frmConfigurare_ = std::make_unique<FrmConfigurare>(*configuration_, *pictures_, &window);
        window.attachConfiguration(*frmConfigurare_);
        // The opener turns the flag into a tab: true opens Produse, false opens Clienti, both on
        // the harness database with the main window as parent.
        window.setNomenclatorOpener([this](bool products) {
            FrmNomenclator::open(
                main_->db(), main_->prompter(),
                products ? NomenclatorModel::Tab::Produse : NomenclatorModel::Tab::Clienti,
                &main_->window());
        });
        // A failed verify in init stops the test function from running at all.
        QVERIFY(main_->show());
    }

    // The order is the reverse of construction: the configuration window goes first because it
    // refers to the model and pictures, and main_ goes last because the others were built from its
    // database, prompter and home folder.
    void cleanup() {
        frmConfigurare_.reset();
        pictures_.reset();
        configuration_.reset();
        main_.reset();
    }

    void aSeriesAndAClientAddedInTheirWindowsAreOfferedByTheEditor() {
        auto* stack = main_->window().findChild<QStackedWidget*>("stkPages");

        // A type without series: the answer Yes opens the series tab for it. A new company's
        // "TVA la incasare" was never stored, so closing the window asks to save the supplier
        // data: No.
        main_->prompter().answerYes();
        main_->prompter().answerNo();
        // A QCOMPARE failing inside the lambda only returns from the lambda, so the flag is the
        // test's proof that the handler ran to its end.
        bool seriesAdded = false;
        // Registered before the trigger below, so it is already waiting when the configuration
        // window is shown.
        whenShown(QStringLiteral("frmConfigurare"), [&seriesAdded](QWidget* configuration) {
            QCOMPARE(configuration->findChild<QComboBox*>("cboTipDocument")->currentText(),
                     QStringLiteral("Proforma"));
            QTest::keyClicks(configuration->findChild<QLineEdit*>("txtSerie"),
                             QStringLiteral("PF"));
            auto* add = configuration->findChild<QPushButton*>("cmdAdaugaSerie");
            add->setFocus();
            // Space on the focused button presses it, so the series is added through the keyboard
            // path.
            QTest::keyClick(add, Qt::Key_Space);
            seriesAdded = true;
            // Escape closes the window, which raises the save question that the queued No answers.
            QTest::keyClick(configuration, Qt::Key_Escape);
        });
        main_->window().findChild<QAction*>("Mnu_factura_proforma")->trigger();
        QVERIFY(seriesAdded);
        // The first trigger leaves the main window on the dashboard; the editor has not opened
        // yet.
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraDashboard"));

        bool clientAdded = false;
        // The inner handler is registered inside the outer one, so it waits for the edit window
        // that cmdAdaugaClient opens.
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
        main_->window().findChild<QAction*>("mnuClienti")->trigger();
        QVERIFY(clientAdded);

        // The proforma type now has a series, so the same action opens the editor this time.
        main_->window().findChild<QAction*>("Mnu_factura_proforma")->trigger();
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        QCOMPARE(itemsOf(main_->window().findChild<QComboBox*>("cboSerieDocument")),
                 QStringList{QStringLiteral("PF")});
        QCOMPARE(main_->window().findChild<QLineEdit*>("txtNrDocument")->text(),
                 QStringLiteral("1"));
        QVERIFY(itemsOf(main_->window().findChild<QComboBox*>("cboClientNume"))
                    .contains(QStringLiteral("Beta Construct SRL")));
        // Checked last, so it covers every prompt raised by both windows and by the editor.
        QVERIFY(main_->prompter().unexpected().empty());
    }
};

}  // namespace quorint::test

// QTEST_MAIN creates the application and runs each private slot, calling init before and cleanup
// after every test function.
QTEST_MAIN(quorint::test::TstConfigurationFeedsTheEditor)
#include "tst_ConfigurationFeedsTheEditor.moc"

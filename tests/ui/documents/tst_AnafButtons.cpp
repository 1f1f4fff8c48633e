/*
 * Checks the button that fills a company's data from a VAT register on three windows: the document
 * editor page, the client editor and the supplier tab of the configuration window. The register is
 * a LocalHttpServer on the loopback address that answers AnafRegister::kPath with canned JSON.
 * init builds a fresh chain for every test: company database, server, prompter, fixed clock,
 * AnafClient aimed at the server, AnafLookupModel and AnafFill, each holding the earlier ones by
 * reference. cleanup releases that chain from the end back to the start. A test gives fill_ to a
 * window with setAnafFill, types a fiscal code and presses the button from the keyboard. It then
 * checks the fields, the prompts and at times the stored rows.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "../support/Controls.h"
#include "AnafRegister.h"
#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/efactura/AnafClient.h"
#include "core/efactura/AnafFill.h"
#include "core/efactura/AnafLookupModel.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/documents/DocumentEditorPage.h"
#include "ui/nomenclators/FrmEditClientNomenclator.h"

namespace quorint::test {

namespace fs = std::filesystem;

// The address the default found answer is expected to fill in, compared verbatim including
// diacritics.
const QString kAddress =
    QStringLiteral("Ale. Adrian Cârstea nr. 3, BL.33B, SC.2, Sector 3 Mun. Bucureşti");

// The configuration window of company RO1 with the models it works on.
struct Configuration {
    // Members are built in declaration order. decoder and company therefore exist before model
    // takes them by reference, and the window comes last, over model and pictures.
    Configuration(Database& db, Prompter& prompter, const fs::path& root)
        : company{.cui = "RO1",
                  .databaseFileName = "RO1.db",
                  .localDatabasePath = root / "RO1.db",
                  .settingsFile = root / "RO1.ini"},
          model(db, prompter, decoder, company, root / "img"),
          pictures(root / "img", "RO1", prompter, decoder),
          window(model, pictures) {}

    QtPictureDecoder decoder;
    CurrentCompany company;
    ConfigurationModel model;
    CompanyPictures pictures;
    FrmConfigurare window;
};

// The three windows holding a company's data, each with its "ANAF" button beside the fiscal
// code, against a register on 127.0.0.1.
class TstAnafButtons : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path root_;
    std::optional<Database> db_;
    std::unique_ptr<LocalHttpServer> server_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<AnafClient> client_;
    std::unique_ptr<AnafLookupModel> lookup_;
    std::unique_ptr<AnafFill> fill_;

    // keyClicks appends to whatever the field already holds. Callers that need to replace text
    // select it first.
    static void type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // Reaches the button from the fiscal code with Tab and presses it with the space bar, as
    // a user at the keyboard does.
    static void press(QWidget* window, const char* codeField, const char* button) {
        // Checks that the button is the very next Tab stop after the fiscal code field before
        // pressing it. A QCOMPARE failure returns from press itself and records the failure.
        QWidget* code = child<QWidget>(window, codeField);
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(window, button));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }

    // Replaces the response the server gives on the register path for the rest of the test.
    void answer(std::string body) {
        server_->answer(AnafRegister::kPath,
                        {.body = std::move(body), .contentType = "application/json"});
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        root_ = dir_->path().toStdString();
        CompanySchema::Creaza_Baza_Date_Firma(root_ / "RO1.db", "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(root_ / "RO1.db", "pw"));
        server_ = std::make_unique<LocalHttpServer>();
        // By default the register finds the code. Tests that need another answer call answer again
        // before pressing the button.
        answer(AnafRegister::found({}));
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        clock_ = std::make_unique<FixedClock>(2026, 12, 13, 10, 0, 0);
        // The client is aimed at the local server's base URL. A zero pacing interval means
        // requests are sent without waiting between them.
        client_ =
            std::make_unique<AnafClient>(server_->baseUrl() + "api/PlatitorTvaRest/v9/tva",
                                         HttpClient(), RequestPacer(std::chrono::milliseconds(0)));
        lookup_ = std::make_unique<AnafLookupModel>(*client_, *prompter_, *clock_);
        fill_ = std::make_unique<AnafFill>(*lookup_, *prompter_);
    }

    // Each object is released before the ones it refers to. clock_ is kept and is replaced by the
    // next init.
    void cleanup() {
        fill_.reset();
        lookup_.reset();
        client_.reset();
        prompter_.reset();
        server_.reset();
        db_.reset();
        dir_.reset();
    }

    void theEditorFillsTheClientAndKeepsWhatWasTyped() {
        // An active "Factura" series is stored before the editor opens on Mnu_factura.
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "A",
                                       .FurnizorPrimulNrDocument = 1,
                                       .FurnizorNrCurentDocument = 1,
                                       .FurnizorSerieActiva = "activ"});
        DocumentEditor editor(*db_, *clock_, *prompter_);
        DocumentEditorPage page(editor, root_ / "RO1.ini");
        page.setAnafFill(fill_.get());
        page.open(DocumentEditor::EntryPoint::Mnu_factura);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        type(child<QLineEdit>(&page, "txtClientCodFiscal"), QStringLiteral("34559148"));
        // The email is typed before the lookup and must survive it.
        type(child<QLineEdit>(&page, "txtClientEmail"), QStringLiteral("office@devgeeks.ro"));
        press(&page, "txtClientCodFiscal", "cmdAnafClient");

        QCOMPARE(prompter_->shown().size(), std::size_t{0});
        QCOMPARE(child<QComboBox>(&page, "cboClientNume")->currentText(),
                 QStringLiteral("DEVGEEKS S.R.L."));
        QCOMPARE(child<QPlainTextEdit>(&page, "txtClientSediu")->toPlainText(), kAddress);
        QCOMPARE(child<QLineEdit>(&page, "txtClientJudet")->text(),
                 QStringLiteral("MUNICIPIUL BUCUREŞTI"));
        // A code typed as digits only comes back with the "RO" prefix.
        QCOMPARE(child<QLineEdit>(&page, "txtClientCodFiscal")->text(),
                 QStringLiteral("RO34559148"));
        QCOMPARE(child<QLineEdit>(&page, "txtClientNrRegCom")->text(),
                 QStringLiteral("J2015006292405"));
        QCOMPARE(child<QLineEdit>(&page, "txtClientTelefon")->text(), QStringLiteral("0213184570"));
        QCOMPARE(child<QLineEdit>(&page, "txtClientEmail")->text(),
                 QStringLiteral("office@devgeeks.ro"));
        // The model holds what the page shows: registration takes it from there.
        QCOMPARE(editor.parties().client().fields().ClientNrRegCom, std::string("J2015006292405"));
        QCOMPARE(editor.parties().client().name(), std::string("DEVGEEKS S.R.L."));
    }

    void theClientWindowAsksBeforeReplacingATypedName() {
        FrmEditClientNomenclator window(*db_, *prompter_, std::nullopt);
        window.setAnafFill(fill_.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        type(child<QLineEdit>(&window, "txtClientNume"), QStringLiteral("Devgeeks"));
        // The code is typed with a space after RO and ends up as RO34559148.
        type(child<QLineEdit>(&window, "txtClientCodFiscal"), QStringLiteral("RO 34559148"));
        // The typed name differs from the register's, so the fill asks before replacing it. The
        // queued yes accepts.
        prompter_->answerYes();
        press(&window, "txtClientCodFiscal", "cmdAnafClient");

        QCOMPARE(prompter_->shown().size(), std::size_t{1});
        QVERIFY(prompter_->shown().front().question);
        QCOMPARE(child<QLineEdit>(&window, "txtClientNume")->text(),
                 QStringLiteral("DEVGEEKS S.R.L."));
        QCOMPARE(child<QPlainTextEdit>(&window, "txtClientSediu")->toPlainText(), kAddress);
        QCOMPARE(child<QLineEdit>(&window, "txtClientCodFiscal")->text(),
                 QStringLiteral("RO34559148"));

        // Adding stores what the window shows after the fill, including the county and the
        // registration number.
        QTest::mouseClick(child<QPushButton>(&window, "cmdAdauga"), Qt::LeftButton);
        const auto rows = Rows::select(
            *db_, "SELECT ClientNume, ClientJudet, ClientNrRegCom FROM tblDateClienti");
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(rows[0], (Rows::Row{"DEVGEEKS S.R.L.", "MUNICIPIUL BUCUREŞTI", "J2015006292405"}));
    }

    void theClientWindowLeavesAnUnknownCodeAlone() {
        answer(AnafRegister::notFound(34559148));
        FrmEditClientNomenclator window(*db_, *prompter_, std::nullopt);
        window.setAnafFill(fill_.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        type(child<QLineEdit>(&window, "txtClientCodFiscal"), QStringLiteral("34559148"));
        press(&window, "txtClientCodFiscal", "cmdAnafClient");

        QCOMPARE(prompter_->messages(),
                 std::vector<std::string>{"Codul fiscal nu a fost gasit in registrul ANAF."});
        QVERIFY(child<QLineEdit>(&window, "txtClientNume")->text().isEmpty());
        QCOMPARE(child<QLineEdit>(&window, "txtClientCodFiscal")->text(),
                 QStringLiteral("34559148"));
        // After the lookup the cursor is no longer the wait cursor, even though the code was not
        // found.
        QVERIFY(window.cursor().shape() != Qt::WaitCursor);
    }

    void theSupplierTabTakesVatOnCollection() {
        answer(AnafRegister::found({.onCollection = true}));
        Configuration configuration(*db_, *prompter_, root_);
        FrmConfigurare& window = configuration.window;
        window.setAnafFill(fill_.get());
        window.openOn(ConfigurationModel::Tab::Furnizor);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* code = child<QLineEdit>(&window, "txtFurnizorCodFiscal");
        // The fiscal code already stored for the supplier is selected so that the typing replaces
        // it.
        code->selectAll();
        type(code, QStringLiteral("34559148"));
        // The name "Firma SRL" and VAT on collection differ from the register.
        prompter_->answerYes();
        press(&window, "txtFurnizorCodFiscal", "cmdAnafFurnizor");

        // The first prompt is a message about VAT on collection. The second is the question
        // answered by the queued yes.
        QCOMPARE(prompter_->shown().size(), std::size_t{2});
        QCOMPARE(prompter_->shown()[0].text,
                 std::string("DEVGEEKS S.R.L.:\nFirma aplica TVA la incasare."));
        QVERIFY(prompter_->shown()[1].question);
        QCOMPARE(child<QLineEdit>(&window, "txtFurnizorNume")->text(),
                 QStringLiteral("DEVGEEKS S.R.L."));
        QCOMPARE(child<QLineEdit>(&window, "txtFurnizorSediu")->text(), kAddress);
        QCOMPARE(child<QLineEdit>(&window, "txtFurnizorCodFiscal")->text(),
                 QStringLiteral("RO34559148"));
        QVERIFY(child<QRadioButton>(&window, "optPlatitorTVADa")->isChecked());
        QVERIFY(child<QRadioButton>(&window, "optTvaLaIncasareDa")->isChecked());
    }

    void eachButtonHasItsLetterAndShowsOnlyWithALookup() {
        DocumentEditor editor(*db_, *clock_, *prompter_);
        DocumentEditorPage page(editor, root_ / "RO1.ini");
        FrmEditClientNomenclator client(*db_, *prompter_, std::nullopt);
        Configuration configuration(*db_, *prompter_, root_);
        FrmConfigurare& supplier = configuration.window;
        // setters and buttons are parallel arrays: index i pairs each window's setAnafFill with
        // that window's button.
        const std::function<void(AnafFill*)> setters[] = {
            [&](AnafFill* fill) { page.setAnafFill(fill); },
            [&](AnafFill* fill) { client.setAnafFill(fill); },
            [&](AnafFill* fill) { supplier.setAnafFill(fill); },
        };
        const std::pair<QWidget*, const char*> buttons[] = {
            {&page, "cmdAnafClient"},
            {&client, "cmdAnafClient"},
            {&supplier, "cmdAnafFurnizor"},
        };
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            auto* button = child<QPushButton>(buttons[i].first, buttons[i].second);
            // "&F" makes Alt+F the mnemonic. With autoDefault off, the button cannot become the
            // default that Return presses.
            QCOMPARE(button->text(), QStringLiteral("ANA&F"));
            QVERIFY(!button->toolTip().isEmpty());
            QVERIFY(!button->autoDefault());
            // Each button stays hidden until its window receives a lookup through setAnafFill.
            QVERIFY(button->isHidden());
            setters[i](fill_.get());
            QVERIFY(!button->isHidden());
        }
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstAnafButtons)
#include "tst_AnafButtons.moc"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "../support/MenuTexts.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/backup/BackupSettingsModel.h"
#include "core/backup/MesajBackupModel.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/documents/advance/AvansTvaLaIncasareModel.h"
#include "core/documents/currency/CompanyRateOptions.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/documents/currency/RateSource.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/discount/DiscountModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/parties/SplitDateClientModel.h"
#include "core/documents/registration/MesajCustomModel.h"
#include "core/efactura/spv/SpvAccountModel.h"
#include "core/efactura/spv/SpvInboxModel.h"
#include "core/efactura/spv/SpvService.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/nomenclators/NomenclatorModel.h"
#include "core/output/files/DocumentPdf.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/HomeFolder.h"
#include "core/reports/ageing/AgeingModel.h"
#include "core/reports/ageing/ClientStatementModel.h"
#include "core/reports/ageing/PaymentReminders.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/journal/SalesJournalModel.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"
#include "ui/backup/BackupPanel.h"
#include "ui/backup/FrmMesajBackup.h"
#include "ui/collections/FrmIncasare.h"
#include "ui/collections/FrmIncasareFaraFactura.h"
#include "ui/collections/FrmSelIncasare.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/documents/FrmAvansTvaLaIncasare.h"
#include "ui/documents/FrmDiscount.h"
#include "ui/documents/FrmFacturiRecurente.h"
#include "ui/documents/FrmMesajCustom.h"
#include "ui/documents/FrmModificaProdus.h"
#include "ui/documents/FrmPreluareCursBnr.h"
#include "ui/documents/FrmSelDocModificat.h"
#include "ui/documents/FrmSelFacturaStorno_Proforma_Aviz.h"
#include "ui/documents/FrmSplitDateClient.h"
#include "ui/efactura/FrmSpvPrimite.h"
#include "ui/efactura/QtRedirectReceiver.h"
#include "ui/efactura/SpvAccountPanel.h"
#include "ui/foundation/FrmCompanyCreate.h"
#include "ui/foundation/FrmSelectCompany.h"
#include "ui/mail/FrmSendMail.h"
#include "ui/mail/MailAccountPanel.h"
#include "ui/nomenclators/FrmEditClientNomenclator.h"
#include "ui/nomenclators/FrmEditProdusNomenclator.h"
#include "ui/nomenclators/FrmImportNomenclator.h"
#include "ui/nomenclators/FrmInlocuireMultiplaTVA.h"
#include "ui/nomenclators/FrmNomenclator.h"
#include "ui/reports/FrmFisaClient.h"
#include "ui/reports/FrmJurnalVanzari.h"
#include "ui/reports/FrmRapoarte.h"
#include "ui/reports/FrmSolduriClienti.h"
#include "ui/reports/MonthlyChartPanel.h"
#include "ui/shell/FrmDashboard.h"
#include "ui/shell/FrmMain.h"

namespace quorint::test {

namespace fs = std::filesystem;

// Alt and a letter reach one control of a window: its menu title, a button, a tick box, an
// option, the field a label names, a frame or a tab. Two visible controls that mark the same
// letter leave the user guessing which one the keys reach; Qt takes turns between them.
class TstAltLetters : public QObject {
    Q_OBJECT

  private:
    // The controls of `window` shown now that mark `letter`, by letter.
    static QMap<QChar, QStringList> lettersOf(QWidget& window) {
        QMap<QChar, QStringList> owners;
        const auto add = [&owners](const QString& text, const QString& who) {
            const QChar letter = mnemonicOf(text);
            if (!letter.isNull()) owners[letter] << who + " \"" + withoutMnemonic(text) + "\"";
        };
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&window)) continue;
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                add(button->text(), button->objectName());
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (label->buddy() != nullptr) add(label->text(), label->objectName());
            } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
                add(frame->title(), frame->objectName());
            } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
                for (const QAction* menu : bar->actions()) {
                    if (menu->isVisible()) add(menu->text(), QStringLiteral("menu"));
                }
            } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (tabs->isTabVisible(tab)) add(tabs->tabText(tab), QStringLiteral("tab"));
                }
            }
        }
        return owners;
    }

    static QStringList collisionsOf(QWidget& window, const QString& page) {
        QStringList faults;
        const QMap<QChar, QStringList> owners = lettersOf(window);
        for (auto it = owners.begin(); it != owners.end(); ++it) {
            if (it.value().size() > 1) {
                faults << page + ": Alt+" + it.key().toUpper() + " " + it.value().join(", ");
            }
        }
        return faults;
    }

    // Every page of the window: each tab of each tab strip in turn.
    static QStringList collisionsOfEveryPage(QWidget& window) {
        const QString name = window.objectName();
        QStringList faults = collisionsOf(window, name);
        for (QTabBar* bar : window.findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(&window)) continue;
            const int shown = bar->currentIndex();
            for (int tab = 0; tab < bar->count(); ++tab) {
                bar->setCurrentIndex(tab);
                faults << collisionsOf(window, name + "/" + withoutMnemonic(bar->tabText(tab)));
            }
            bar->setCurrentIndex(shown);
        }
        faults.removeDuplicates();
        return faults;
    }

    static void check(QWidget& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = collisionsOfEveryPage(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // No network in a test: every fetch finds no connection.
    class Offline final : public RateSource {
      public:
        RateReply fetch(RateDay) override { return {.status = RateReply::Status::NoConnection}; }
    };

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HomeFolder> home_;
    std::optional<Database> db_;
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<ProgramSettings> settings_;
    std::unique_ptr<MainModel> main_;
    std::unique_ptr<DocumentEditor> editor_;
    std::unique_ptr<DerivedDocuments> derived_;
    Offline offline_;
    std::unique_ptr<ExchangeRates> rates_;

    const CurrentCompany& company() const { return main_->company(); }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        home_ = std::make_unique<HomeFolder>(fs::path(dir_->path().toStdString()));
        fs::create_directories(home_->db());
        CompanySchema::Creaza_Baza_Date_Firma(home_->db() / "RO5002.db", "pw", "Firma SRL",
                                              "RO5002", {});
        db_.emplace(Database::open(home_->db() / "RO5002.db", "pw"));
        // A VAT payer under VAT on collection: the editor shows all its controls.
        SupplierStore suppliers(*db_);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = false;
        supplier.FurnizorTvaLaIncasare = false;
        suppliers.save(supplier);
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "A",
                                       .FurnizorPrimulNrDocument = 1,
                                       .FurnizorNrCurentDocument = 1,
                                       .FurnizorSerieActiva = "activ"});
        prompter_ = std::make_unique<ScriptedPrompter>([](const std::string&) {});
        settings_ = std::make_unique<ProgramSettings>(home_->configIni());
        main_ = std::make_unique<MainModel>(SelectCompanyModel::companyFor(*home_, "RO5002"));
        IniFile::INIwrite(company().settingsFile, "MyQuorint", "Color", "Grafic");
        editor_ = std::make_unique<DocumentEditor>(*db_, clock_, *prompter_);
        derived_ = std::make_unique<DerivedDocuments>(*db_, *editor_, *prompter_);
        rates_ = std::make_unique<ExchangeRates>(offline_);
    }

    void cleanup() {
        rates_.reset();
        derived_.reset();
        editor_.reset();
        main_.reset();
        settings_.reset();
        prompter_.reset();
        db_.reset();
        home_.reset();
        dir_.reset();
    }

    // The menu bar with the dashboard under it, then with the editor of an invoice.
    void theMainWindow() {
        ExitSequence exit(*home_);
        exit.setLocalBackup([] {});
        FrmMain window(*main_, exit);
        window.attachEditor(*editor_, clock_, company().settingsFile);
        window.findChild<FrmDashboard*>()->setChart(
            new MonthlyChartPanel(*db_, company().settingsFile));
        check(window);
        window.openDocument(DocumentEditor::EntryPoint::Mnu_factura);
        auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("stkPages"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        check(window);
        window.hide();
    }

    void theCompanyWindows() {
        SelectCompanyModel selection(*home_, *prompter_, clock_);
        CompanyCreateModel creation(*home_, *settings_, *prompter_);
        FrmSelectCompany select(selection, creation);
        check(select);
        FrmCompanyCreate create(creation);
        check(create);
    }

    void theConfigurationWindow() {
        QtPictureDecoder decoder;
        ConfigurationModel model(*db_, *prompter_, decoder, company(), home_->img());
        CompanyPictures pictures(home_->img(), "RO5002", *prompter_, decoder);
        MailAccountModel mail(*db_, *settings_, *prompter_, SmtpClient(),
                              PublicAddress("", HttpClient()));
        BackupSettingsModel backup(model.settings(), *settings_, *db_, company(), *prompter_);
        FrmConfigurare window(model, pictures);
        window.setMailPanel(new MailAccountPanel(mail));
        SpvService spv(*db_, *prompter_, clock_, SpvClient({"", "", "test"}, HttpClient(), {}),
                       home_->root() / "efactura");
        QtRedirectReceiver receiver;
        SpvAccountModel account(*db_, spv, *prompter_, receiver, clock_);
        window.setSpvPanel(new SpvAccountPanel(account));
        window.setBackupPanel([&backup](QCheckBox* local, QCheckBox* email) {
            return new BackupPanel(backup, local, email);
        });
        window.openOn(ConfigurationModel::Tab::Furnizor);
        check(window);
        window.hide();
    }

    void theReportsWindow() {
        DocumentPdf pdf(
            *db_, *prompter_, clock_,
            DocumentPdf::Place{home_->root(), "RO5002", company().settingsFile, "", true});
        ReportRowActions actions(*db_, *prompter_, pdf);
        CancelRestoreModel cancelRestore(*db_, *prompter_);
        CsvExportFile exporter(home_->root(), *prompter_, clock_, ';');
        RapoarteModel model(*db_, clock_, actions, cancelRestore, exporter);
        FrmRapoarte window(model, [](const ReportRowActions::Mail&) {});
        check(window);
    }

    void theJournalStatementAndBalancesWindows() {
        ReportPdf pdf(
            *prompter_, clock_,
            DocumentPdf::Place{home_->root(), "RO5002", company().settingsFile, "", true});
        CsvExportFile exporter(home_->root(), *prompter_, clock_, ';');
        SalesJournalModel journal(*db_, *prompter_, clock_, pdf, exporter);
        FrmJurnalVanzari journalWindow(journal);
        check(journalWindow);
        journalWindow.hide();
        ClientStatementModel statement(*db_, *prompter_, clock_, pdf, exporter);
        FrmFisaClient statementWindow(statement);
        check(statementWindow);
        statementWindow.hide();
        PaymentReminders reminders(*db_, *prompter_, clock_, pdf, {});
        AgeingModel ageing(*db_, *prompter_, clock_, pdf, exporter, reminders);
        FrmSolduriClienti ageingWindow(ageing, {}, {});
        check(ageingWindow);
    }

    void theNomenclatorWindows() {
        FrmNomenclator nomenclator(*db_, *prompter_);
        nomenclator.showTab(NomenclatorModel::Tab::Clienti);
        check(nomenclator);
        nomenclator.hide();
        FrmEditClientNomenclator client(*db_, *prompter_, std::nullopt);
        check(client);
        FrmEditProdusNomenclator product(*db_, *prompter_, std::nullopt);
        check(product);
        NomenclatorModel list(*db_, *prompter_);
        FrmInlocuireMultiplaTVA rates(*db_, *prompter_, list);
        check(rates);
        for (const auto kind :
             {NomenclatorImportModel::Kind::Clienti, NomenclatorImportModel::Kind::Produse}) {
            FrmImportNomenclator import(*db_, *prompter_, kind);
            check(import);
        }
    }

    void theCollectionWindows() {
        const auto fetch = [](const std::string&) -> std::optional<std::string> { return {}; };
        FrmSelIncasare invoices(*db_, *prompter_, clock_, company().settingsFile, fetch, {});
        check(invoices);
        invoices.hide();
        SelIncasareModel chosen(*db_, *prompter_, clock_, company().settingsFile, fetch);
        FrmIncasare collection(*db_, *prompter_, clock_, chosen);
        check(collection);
        FrmIncasareFaraFactura receipt(*db_, *prompter_, clock_, company().settingsFile, fetch, {});
        check(receipt);
    }

    void theEditorsWindows() {
        editor_->open(DocumentEditor::EntryPoint::Mnu_factura);
        editor_->setProdus("Ambalaj");
        editor_->lines().setCantitate("2");
        editor_->lines().setPretUM("10");
        editor_->lines().selectCotaTVA(std::size_t{0});
        QVERIFY(editor_->lines().Adauga().done);

        DiscountModel discount(*editor_, *prompter_);
        discount.Deschide(std::size_t{0});
        FrmDiscount discountWindow(discount);
        check(discountWindow);
        AvansTvaLaIncasareModel advance(*db_, editor_->vatOnCollection().advance(), *prompter_);
        FrmAvansTvaLaIncasare advanceWindow(advance);
        check(advanceWindow);
        FrmMesajCustom saved(MesajCustomModel(std::string(MesajCustomModel::kProformaAvizFactura)));
        saved.setPdfAvailable(true);
        saved.setEmailAvailable(true);
        check(saved);
        FrmModificaProdus line(editor_->lines(), 0);
        check(line);
        PreluareCursBnrModel converter(*rates_, company().settingsFile,
                                       CompanyRateOptions::of(*db_), "0.00", clock_, *prompter_,
                                       [](const std::string&) {});
        FrmPreluareCursBnr converterWindow(converter);
        check(converterWindow);
        SplitDateClientModel split(editor_->parties().client());
        FrmSplitDateClient splitWindow(split);
        check(splitWindow);
        FrmSelDocModificat modify(*db_, clock_, *derived_);
        check(modify);
        FrmSelFacturaStorno_Proforma_Aviz source(*db_, clock_, *derived_, "Factura");
        check(source);
        FrmFacturiRecurente recurring(*db_, *prompter_, clock_, {});
        recurring.start(std::nullopt);
        check(recurring);
    }

    void theEfacturaWindows() {
        SpvService service(*db_, *prompter_, clock_, SpvClient({"", "", "test"}, HttpClient(), {}),
                           home_->root() / "efactura");
        SpvInboxModel inbox(*db_, service, *prompter_);
        FrmSpvPrimite received(inbox);
        check(received);
    }

    void theMailAndBackupWindows() {
        MailAccountModel mail(*db_, *settings_, *prompter_, SmtpClient(),
                              PublicAddress("", HttpClient()));
        SendMailModel send(mail, *prompter_, PublicAddress("", HttpClient()), home_->root(),
                           "Firma SRL", "RO5002", "");
        FrmSendMail sendWindow(send);
        check(sendWindow);
        MesajBackupModel reminder(*db_, company(), *prompter_);
        FrmMesajBackup reminderWindow(reminder, [] {});
        check(reminderWindow);
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstAltLetters)
#include "tst_AltLetters.moc"

/*
 * Checks, window by window, that no two visible controls share an Alt letter. For each window a
 * test builds the models it needs from one main-window harness and hands the window to `check`.
 * `check` shows the window, gathers every letter-marking control now visible (buttons, labels with
 * a buddy, frames, menu titles, tabs), and repeats the gathering once for each tab of each visible
 * tab strip. Any letter with more than one owner becomes a failure line naming the page, the
 * letter and the owners. The harness, settings, derived documents and exchange rates are rebuilt
 * before each test and torn down after it.
 */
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
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "../support/MainWindowHarness.h"
#include "../support/MenuTexts.h"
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
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/nomenclators/NomenclatorModel.h"
#include "core/output/files/DocumentPdf.h"
#include "core/output/files/ReportPdf.h"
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

namespace quorint::test {

// Alt and a letter reach one control of a window: its menu title, a button, a tick box, an
// option, the field a label names, a frame or a tab. Two visible controls that mark the same
// letter leave the user guessing which one the keys reach; Qt takes turns between them.
class TstAltLetters : public QObject {
    Q_OBJECT

  private:
    // The controls of `window` shown now that mark `letter`, by letter.
    static QMap<QChar, QStringList> lettersOf(QWidget& window) {
        // Maps each letter to the description of every control that marks it. A letter with two or
        // more entries is a collision.
        QMap<QChar, QStringList> owners;
        const auto add = [&owners](const QString& text, const QString& who) {
            const QChar letter = mnemonicOf(text);
            // Text with no marked letter gives a null letter and is skipped, so plain buttons and
            // unmarked labels never count.
            if (!letter.isNull()) owners[letter] << who + " \"" + withoutMnemonic(text) + "\"";
        };
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Hidden children, including the contents of tab pages not shown now, are skipped.
            // That is why the tabs are walked one by one in collisionsOfEveryPage.
            if (!widget->isVisibleTo(&window)) continue;
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                add(button->text(), button->objectName());
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                // Only labels with a buddy count, since only those pass Alt to another field.
                if (label->buddy() != nullptr) add(label->text(), label->objectName());
            } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
                add(frame->title(), frame->objectName());
            } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
                for (const QAction* menu : bar->actions()) {
                    // Menu titles are read from the bar's actions, because they are not child
                    // widgets of their own.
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
        // A letter with a single owner gives nothing. A letter with two owners gives one line such
        // as "page: Alt+S owner1 "text", owner2 "text"", with the letter shown in upper case.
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
        // The list of tab bars is taken once, but each bar's visibility is tested when it is
        // reached. A bar inside a page that is hidden at that moment is therefore skipped.
        for (QTabBar* bar : window.findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(&window)) continue;
            const int shown = bar->currentIndex();
            for (int tab = 0; tab < bar->count(); ++tab) {
                // Switching the current tab shows that page's controls, so the next lettersOf sees
                // them alongside the controls outside the tabs.
                bar->setCurrentIndex(tab);
                faults << collisionsOf(window, name + "/" + withoutMnemonic(bar->tabText(tab)));
            }
            // Puts back the tab that was shown, so later bars and later checks start from the
            // window's own state.
            bar->setCurrentIndex(shown);
        }
        // Identical lines, for example from two tabs with the same text and the same collision,
        // are reported once.
        faults.removeDuplicates();
        return faults;
    }

    static void check(QWidget& window) {
        window.show();
        // Children count as visible only once the window is shown, so the check waits until the
        // window is actually exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = collisionsOfEveryPage(window);
        // A failure returns from `check` only. The calling test records it and goes on to its next
        // window.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // No network in a test: every fetch finds no connection.
    class Offline final : public RateSource {
      public:
        // Every day asked for gets a no-connection reply, so the rate window is checked in its
        // offline state.
        RateReply fetch(RateDay) override { return {.status = RateReply::Status::NoConnection}; }
    };

    // Each pointer is rebuilt in init and reset in cleanup, giving every test a fresh harness and
    // database.
    std::unique_ptr<MainWindowHarness> main_;
    std::unique_ptr<ProgramSettings> settings_;
    std::unique_ptr<DerivedDocuments> derived_;
    // Lives as long as the test object, so `rates_`, which is built on it, never outlives it.
    Offline offline_;
    std::unique_ptr<ExchangeRates> rates_;

    const CurrentCompany& company() const { return main_->company(); }

  private slots:
    // Qt Test runs init before each test function and cleanup after it.
    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        // A VAT payer under VAT on collection: the editor shows all its controls.
        SupplierStore suppliers(main_->db());
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = false;
        supplier.FurnizorTvaLaIncasare = false;
        suppliers.save(supplier);
        DocumentSeriesStore(main_->db())
            .add({.FurnizorTipDocument = "Factura",
                  .FurnizorSerieDocument = "A",
                  .FurnizorPrimulNrDocument = 1,
                  .FurnizorNrCurentDocument = 1,
                  .FurnizorSerieActiva = "activ"});
        // Settings and derived documents are built on the harness, so they must be created after
        // it.
        settings_ = std::make_unique<ProgramSettings>(main_->home().configIni());
        IniFile::INIwrite(company().settingsFile, "MyQuorint", "Color", "Grafic");
        derived_ =
            std::make_unique<DerivedDocuments>(main_->db(), main_->editor(), main_->prompter());
        rates_ = std::make_unique<ExchangeRates>(offline_);
    }

    void cleanup() {
        // Resets in reverse order of creation: the objects built on the harness go before the
        // harness itself.
        rates_.reset();
        derived_.reset();
        settings_.reset();
        main_.reset();
    }

    // The menu bar with the dashboard under it, then with the editor of an invoice.
    void theMainWindow() {
        FrmMain& window = main_->window();
        // The dashboard is given a chart panel before the check, so the check covers the dashboard
        // with its chart.
        window.findChild<FrmDashboard*>()->setChart(
            new MonthlyChartPanel(main_->db(), company().settingsFile));
        check(window);
        window.openDocument(DocumentEditor::EntryPoint::Mnu_factura);
        auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("stkPages"));
        // Makes sure the editor page is the one shown, so the second check covers the editor's
        // controls and not the dashboard again.
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        check(window);
        window.hide();
    }

    void theCompanyWindows() {
        SelectCompanyModel selection(main_->home(), main_->prompter(), main_->clock());
        CompanyCreateModel creation(main_->home(), *settings_, main_->prompter());
        FrmSelectCompany select(selection, creation);
        check(select);
        FrmCompanyCreate create(creation);
        check(create);
    }

    void theConfigurationWindow() {
        QtPictureDecoder decoder;
        ConfigurationModel model(main_->db(), main_->prompter(), decoder, company(),
                                 main_->home().img());
        CompanyPictures pictures(main_->home().img(), "RO5002", main_->prompter(), decoder);
        MailAccountModel mail(main_->db(), *settings_, main_->prompter(), SmtpClient(),
                              PublicAddress("", HttpClient()));
        BackupSettingsModel backup(model.settings(), *settings_, main_->db(), company(),
                                   main_->prompter());
        // The models are declared before the window, so they are destroyed after it.
        FrmConfigurare window(model, pictures);
        window.setMailPanel(new MailAccountPanel(mail));
        SpvService spv(main_->db(), main_->prompter(), main_->clock(),
                       SpvClient({"", "", "test"}, HttpClient(), {}),
                       main_->home().root() / "efactura");
        QtRedirectReceiver receiver;
        SpvAccountModel account(main_->db(), spv, main_->prompter(), receiver, main_->clock());
        window.setSpvPanel(new SpvAccountPanel(account));
        // The backup model is captured by reference. It was declared before the window, so it
        // lives at least as long as the window does.
        window.setBackupPanel([&backup](QCheckBox* local, QCheckBox* email) {
            return new BackupPanel(backup, local, email);
        });
        // Opens on the supplier tab. collisionsOfEveryPage still walks every tab and comes back to
        // this one.
        window.openOn(ConfigurationModel::Tab::Furnizor);
        check(window);
        window.hide();
    }

    void theReportsWindow() {
        DocumentPdf pdf(
            main_->db(), main_->prompter(), main_->clock(),
            DocumentPdf::Place{main_->home().root(), "RO5002", company().settingsFile, "", true});
        ReportRowActions actions(main_->db(), main_->prompter(), pdf);
        CancelRestoreModel cancelRestore(main_->db(), main_->prompter());
        CsvExportFile exporter(main_->home().root(), main_->prompter(), main_->clock(), ';');
        RapoarteModel model(main_->db(), main_->clock(), actions, cancelRestore, exporter);
        // The mail callback does nothing, because only the letters are inspected and no action is
        // run.
        FrmRapoarte window(model, [](const ReportRowActions::Mail&) {});
        check(window);
    }

    void theJournalStatementAndBalancesWindows() {
        ReportPdf pdf(
            main_->prompter(), main_->clock(),
            DocumentPdf::Place{main_->home().root(), "RO5002", company().settingsFile, "", true});
        CsvExportFile exporter(main_->home().root(), main_->prompter(), main_->clock(), ';');
        SalesJournalModel journal(main_->db(), main_->prompter(), main_->clock(), pdf, exporter);
        FrmJurnalVanzari journalWindow(journal);
        check(journalWindow);
        journalWindow.hide();
        ClientStatementModel statement(main_->db(), main_->prompter(), main_->clock(), pdf,
                                       exporter);
        FrmFisaClient statementWindow(statement);
        check(statementWindow);
        statementWindow.hide();
        // No mail factory and no window callbacks are given, because no reminder or statement is
        // triggered here.
        PaymentReminders reminders(main_->db(), main_->prompter(), main_->clock(), pdf, {});
        AgeingModel ageing(main_->db(), main_->prompter(), main_->clock(), pdf, exporter,
                           reminders);
        FrmSolduriClienti ageingWindow(ageing, {}, {});
        check(ageingWindow);
    }

    void theNomenclatorWindows() {
        FrmNomenclator nomenclator(main_->db(), main_->prompter());
        // The clients tab is shown first, and the other tabs are reached through the tab walk in
        // the check.
        nomenclator.showTab(NomenclatorModel::Tab::Clienti);
        check(nomenclator);
        nomenclator.hide();
        // Opened with no existing record.
        FrmEditClientNomenclator client(main_->db(), main_->prompter(), std::nullopt);
        check(client);
        FrmEditProdusNomenclator product(main_->db(), main_->prompter(), std::nullopt);
        check(product);
        NomenclatorModel list(main_->db(), main_->prompter());
        FrmInlocuireMultiplaTVA rates(main_->db(), main_->prompter(), list);
        check(rates);
        // The import window is built and checked once for each import kind.
        for (const auto kind :
             {NomenclatorImportModel::Kind::Clienti, NomenclatorImportModel::Kind::Produse}) {
            FrmImportNomenclator import(main_->db(), main_->prompter(), kind);
            check(import);
        }
    }

    void theCollectionWindows() {
        // Any lookup finds nothing, so the collection windows open without fetched data.
        const auto fetch = [](const std::string&) -> std::optional<std::string> { return {}; };
        FrmSelIncasare invoices(main_->db(), main_->prompter(), main_->clock(),
                                company().settingsFile, fetch, {});
        check(invoices);
        invoices.hide();
        SelIncasareModel chosen(main_->db(), main_->prompter(), main_->clock(),
                                company().settingsFile, fetch);
        FrmIncasare collection(main_->db(), main_->prompter(), main_->clock(), chosen);
        check(collection);
        FrmIncasareFaraFactura receipt(main_->db(), main_->prompter(), main_->clock(),
                                       company().settingsFile, fetch, {});
        check(receipt);
    }

    void theEditorsWindows() {
        main_->editor().open(DocumentEditor::EntryPoint::Mnu_factura);
        main_->editor().setProdus("Ambalaj");
        main_->editor().lines().setCantitate("2");
        main_->editor().lines().setPretUM("10");
        main_->editor().lines().selectCotaTVA(std::size_t{0});
        QVERIFY(main_->editor().lines().Adauga().done);

        DiscountModel discount(main_->editor(), main_->prompter());
        discount.Deschide(std::size_t{0});
        FrmDiscount discountWindow(discount);
        check(discountWindow);
        AvansTvaLaIncasareModel advance(main_->db(), main_->editor().vatOnCollection().advance(),
                                        main_->prompter());
        FrmAvansTvaLaIncasare advanceWindow(advance);
        check(advanceWindow);
        FrmMesajCustom saved(MesajCustomModel(std::string(MesajCustomModel::kProformaAvizFactura)));
        // Both options are set before the check, so the window is inspected in that state.
        saved.setPdfAvailable(true);
        saved.setEmailAvailable(true);
        check(saved);
        FrmModificaProdus line(main_->editor().lines(), 0);
        check(line);
        // The exchange rates built on the offline source are passed in, so the rate window is
        // checked without network access.
        PreluareCursBnrModel converter(*rates_, company().settingsFile,
                                       CompanyRateOptions::of(main_->db()), "0.00", main_->clock(),
                                       main_->prompter(), [](const std::string&) {});
        FrmPreluareCursBnr converterWindow(converter);
        check(converterWindow);
        SplitDateClientModel split(main_->editor().parties().client());
        FrmSplitDateClient splitWindow(split);
        check(splitWindow);
        FrmSelDocModificat modify(main_->db(), main_->clock(), *derived_);
        check(modify);
        FrmSelFacturaStorno_Proforma_Aviz source(main_->db(), main_->clock(), *derived_, "Factura");
        check(source);
        FrmFacturiRecurente recurring(main_->db(), main_->prompter(), main_->clock(), {});
        // Started with no record before it is checked.
        recurring.start(std::nullopt);
        check(recurring);
    }

    void theEfacturaWindows() {
        // Its files go under an efactura folder in the harness's home root.
        SpvService service(main_->db(), main_->prompter(), main_->clock(),
                           SpvClient({"", "", "test"}, HttpClient(), {}),
                           main_->home().root() / "efactura");
        SpvInboxModel inbox(main_->db(), service, main_->prompter());
        FrmSpvPrimite received(inbox);
        check(received);
    }

    void theMailAndBackupWindows() {
        MailAccountModel mail(main_->db(), *settings_, main_->prompter(), SmtpClient(),
                              PublicAddress("", HttpClient()));
        SendMailModel send(mail, main_->prompter(), PublicAddress("", HttpClient()),
                           main_->home().root(), "Firma SRL", "RO5002", "");
        FrmSendMail sendWindow(send);
        check(sendWindow);
        MesajBackupModel reminder(main_->db(), company(), main_->prompter());
        // The callback does nothing, because the window is only shown and inspected.
        FrmMesajBackup reminderWindow(reminder, [] {});
        check(reminderWindow);
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstAltLetters)
#include "tst_AltLetters.moc"

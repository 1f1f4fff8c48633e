// The invoicing program: one copy per user and home folder, the company selection, then the
// main window.

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/backup/BackupSettingsModel.h"
#include "core/backup/LocalBackup.h"
#include "core/backup/MesajBackupModel.h"
#include "core/backup/StashwellHandOff.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/CollectionRates.h"
#include "core/collections/CollectionStore.h"
#include "core/collections/IncasareModel.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/password/CompanyPasswordModel.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/settings/ColorScheme.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/documents/currency/CompanyRateOptions.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/documents/currency/RateSources.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/recurring/RecurringMail.h"
#include "core/documents/recurring/RecurringRun.h"
#include "core/efactura/AnafClient.h"
#include "core/efactura/AnafFill.h"
#include "core/efactura/AnafLookupModel.h"
#include "core/efactura/EfacturaExport.h"
#include "core/efactura/spv/SpvAccountModel.h"
#include "core/efactura/spv/SpvClient.h"
#include "core/efactura/spv/SpvFollower.h"
#include "core/efactura/spv/SpvInboxModel.h"
#include "core/efactura/spv/SpvService.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/foundation/startup/StartUp.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/PublicAddress.h"
#include "core/mail/SendMailModel.h"
#include "core/output/files/DocumentPdf.h"
#include "core/output/files/ReceiptPdf.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/DetachedProcess.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/HttpClient.h"
#include "core/platform/ListSeparator.h"
#include "core/platform/ShareFolder.h"
#include "core/platform/SmtpClient.h"
#include "core/platform/SystemClock.h"
#include "core/reports/ageing/AgeingModel.h"
#include "core/reports/ageing/ClientStatementModel.h"
#include "core/reports/ageing/PaymentReminders.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/journal/SalesJournalModel.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"
#include "core/update/ProgramVersion.h"
#include "ui/backup/BackupPanel.h"
#include "ui/backup/BackupReminder.h"
#include "ui/backup/FrmMesajBackup.h"
#include "ui/collections/FrmIncasareFaraFactura.h"
#include "ui/collections/FrmSelIncasare.h"
#include "ui/configuration/CompanyPasswordPanel.h"
#include "ui/configuration/FrmConfigurare.h"
#include "ui/configuration/QtPictureDecoder.h"
#include "ui/documents/DocumentEditorPage.h"
#include "ui/documents/FrmFacturiRecurente.h"
#include "ui/documents/FrmSelDocModificat.h"
#include "ui/documents/FrmSelFacturaStorno_Proforma_Aviz.h"
#include "ui/efactura/FrmSpvPrimite.h"
#include "ui/efactura/QtRedirectReceiver.h"
#include "ui/efactura/SpvAccountPanel.h"
#include "ui/efactura/SpvFollowTimer.h"
#include "ui/foundation/FrmProgressBar.h"
#include "ui/foundation/FrmSelectCompany.h"
#include "ui/mail/FrmSendMail.h"
#include "ui/mail/MailAccountPanel.h"
#include "ui/nomenclators/FrmNomenclator.h"
#include "ui/platform/GuardedApplication.h"
#include "ui/platform/OthersWritesWatch.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtTranslation.h"
#include "ui/platform/SingleInstance.h"
#include "ui/platform/WaitingEvents.h"
#include "ui/reports/FrmFisaClient.h"
#include "ui/reports/FrmJurnalVanzari.h"
#include "ui/reports/FrmRapoarte.h"
#include "ui/reports/FrmSolduriClienti.h"
#include "ui/reports/MonthlyChartPanel.h"
#include "ui/shell/FrmDashboard.h"
#include "ui/shell/FrmMain.h"
#include "ui/update/UpdateFlow.h"

using namespace quorint;

namespace {

// What parseArguments found. When exitCode is empty, the program goes on, with home set only if
// --home was given.
struct Arguments {
    // Set when the program is to end at once with this exit code (--help, a bad option).
    std::optional<int> exitCode;
    // The folder given with --home, as typed. When empty, HomeFolder::resolve picks the default
    // folder.
    std::optional<std::string> home;
};

// Read before the application object exists, so that a second copy can leave without opening
// a window.
Arguments parseArguments(int argc, char** argv) {
    // The arguments are turned into a QStringList with the local 8-bit encoding, because parse()
    // takes a list and needs no QCoreApplication, which does not exist yet.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quorint - Program de facturare: invoices, receipts and reports for a "
                       "Romanian company. quorint-cli does the same from scripts."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the program's version and end."));
    parser.addOption(version);
    const QCommandLineOption home(
        QStringLiteral("home"),
        QStringLiteral("Folder with the companies and settings (default: $QUORINT_HOME, else "
                       "$XDG_DATA_HOME/quorint, else ~/.local/share/quorint)."),
        QStringLiteral("folder"));
    parser.addOption(home);
    Arguments result;
    // The checks run in this order: a parse error or any positional argument ends with code 2
    // before --help or --version is looked at. --help wins over --version, and --home is read only
    // when neither is set.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "quorint: %s\nSee quorint --help.\n", qPrintable(parser.errorText()));
        result.exitCode = 2;
    } else if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "quorint: unexpected argument \"%s\"\nSee quorint --help.\n",
                     qPrintable(parser.positionalArguments().front()));
        result.exitCode = 2;
    } else if (parser.isSet(help)) {
        // Read before the application object exists, the parser cannot know its program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("quorint"));
        std::fputs(qPrintable(text), stdout);
        result.exitCode = 0;
    } else if (parser.isSet(version)) {
        std::printf("quorint %s\n", quorint::ProgramVersion::running().text().c_str());
        result.exitCode = 0;
    } else if (parser.isSet(home)) {
        // toStdString gives UTF-8, whatever the local encoding of argv was.
        result.home = parser.value(home).toStdString();
    }
    return result;
}

// The e-Factura online system as config.ini names it. A request waits as every request of the
// program does: an upload or an archive of a few megabytes the user asked for has a minute, a
// round the program makes by itself much less, for the window's sake.
SpvClient spvClient(const ProgramSettings& settings, bool background) {
    using std::chrono::seconds;
    // For example, a background round waits at most 5 s to connect and 20 s in all, while a user's
    // request waits 10 s and 60 s. Either way the body is limited to 16 MiB.
    HttpClient http(HttpClient::Limits{.connectTimeout = background ? seconds(5) : seconds(10),
                                       .totalTimeout = background ? seconds(20) : seconds(60),
                                       .maxBodyBytes = 16 * 1024 * 1024});
    // The window keeps processing events while this client waits, and the SpvClient is handed
    // WaitingEvents::pause for its own pauses.
    http.setWhileWaiting(&WaitingEvents::process);
    return SpvClient({settings.spvUrl(), settings.spvAuthUrl(), settings.spvEnvironment()},
                     std::move(http), &WaitingEvents::pause);
}

}  // namespace

// Each step runs only after the one before it: arguments, the single-instance check, company
// selection, opening, wiring of models into the main window, then the event loop. Objects on this
// stack are destroyed in reverse order, so each one a lambda captures by reference outlives the
// windows that call it.
int main(int argc, char** argv) {
    const Arguments arguments = parseArguments(argc, argv);
    // --help, --version and bad options end here, before any folder, lock or window exists.
    if (arguments.exitCode) {
        return *arguments.exitCode;
    }
    const HomeFolder home = HomeFolder::resolve(arguments.home);

    // The instance key comes from the home folder's root, so two copies may run together only on
    // different home folders. When an existing copy answers, this one ends with code 0.
    SingleInstance instance(SingleInstance::keyFor(home.root()));
    if (instance.askRunningCopy()) {
        return 0;
    }

    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorint"));
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ro.quorint.Quorint"));
    // listen can only run once the application object exists. If listening fails, the running copy
    // is asked again in case one started meanwhile. If that also fails, this copy goes on alone.
    if (!instance.listen() && instance.askRunningCopy()) {
        return 0;
    }

    const std::filesystem::path share = ShareFolder::locate();
    // Missing Qt translations are not fatal: the message goes to standard error and start-up
    // continues.
    if (!QtTranslation::install(share)) {
        std::fprintf(
            stderr,
            "quorint: %s/translations/qt_ro.qm is missing: Qt's own texts stay in English\n",
            share.c_str());
    }
    QtPrompter prompter;
    // The prompter is registered with the application object, which receives it before any model
    // is built.
    app.setPrompter(&prompter);
    SystemClock clock;
    const ProgramSettings settings(home.configIni());
    StartUp startUp(home, share, settings, prompter, clock);
    // The folders are prepared before the selection window reads the home folder's companies.
    startUp.prepareFolders();

    // Created before the selection window, so it can be shown on that window's screen as soon as a
    // company is chosen.
    FrmProgressBar loadingBar;

    SelectCompanyModel selection(home, prompter, clock);
    CompanyCreateModel creation(home, settings, prompter);
    FrmSelectCompany frmSelectCompany(selection, creation);
    instance.setWindow(&frmSelectCompany);
    frmSelectCompany.exec();
    // Closing the selection window without choosing a company ends the program with code 0.
    if (!selection.boolCompanySelected()) {
        return 0;
    }
    // The user's eyes are where the selection was.
    loadingBar.setScreen(frmSelectCompany.screen());
    loadingBar.showCentred(QString::fromStdString(selection.loadingCaption()));

    const CurrentCompany company = selection.currentCompany();
    // NetworkMissing ends the program quietly, and Refused ends it with code 1. Any other result
    // goes on, even when no connection is open; the isOpen check below covers that case.
    const CompanyConnection::Result opened = startUp.openCompany(company);
    if (opened == CompanyConnection::Result::NetworkMissing) {
        return 0;
    }
    // The user has been told: a file that holds no company gets no window and no backup.
    if (opened == CompanyConnection::Result::Refused) {
        return 1;
    }

    MainModel mainModel(company);
    // boolNoDatabase is true unless this run's selection window created the company.
    mainModel.boolNoDatabase = !frmSelectCompany.companyCreated();
    ExitSequence exitSequence(home);
    // These outlive the main window, whose pages and windows work on them.
    std::optional<DocumentEditor> editor;
    std::optional<DerivedDocuments> derived;
    HttpClient http;
    // The window keeps painting while a request waits; the user's input waits with it, so that
    // no second request starts inside the first.
    http.setWhileWaiting(&WaitingEvents::process);
    // exchangeRates is built on *rateSource. That source is declared first, so it is destroyed
    // after exchangeRates.
    const std::unique_ptr<RateSource> rateSource = RateSources::fromSettings(settings, http, clock);
    ExchangeRates exchangeRates(*rateSource);
    // The ANAF client keeps its stamp file in the home folder's root and processes window events
    // while it waits.
    AnafClient anafClient(settings.anafUrl(), home.root() / AnafClient::kStampFile,
                          &WaitingEvents::process);
    AnafLookupModel anafLookup(anafClient, prompter, clock);
    AnafFill anafFill(anafLookup, prompter);
    std::optional<CurrencyModel> currency;
    QtPictureDecoder pictureDecoder;
    std::optional<ConfigurationModel> configuration;
    std::optional<CompanyPictures> pictures;
    FrmMain frmMain(mainModel, exitSequence);
    frmMain.setScreen(frmSelectCompany.screen());
    frmMain.setPlacementFile(home.configIni());
    frmMain.setLoadingBar(&loadingBar);
    // The editor, currency, derived documents, configuration and pictures are built only on an
    // open connection. Whether configuration was set then decides all of the wiring after this
    // block.
    if (startUp.connection().isOpen()) {
        editor.emplace(startUp.connection().db(), clock, prompter);
        Database& db = startUp.connection().db();
        currency.emplace(exchangeRates, company.settingsFile, CompanyRateOptions::of(db), prompter);
        editor->setCurrency(*currency);
        // The factory builds a new rates window model on every call. It reads the company's rate
        // options and the editor's current value pattern at that moment, not when the factory was
        // made.
        frmMain.attachEditor(*editor, clock, company.settingsFile,
                             [&exchangeRates, &company, &db, &clock, &prompter,
                              &editor](PreluareCursBnrModel::PriceSink toEntryRow) {
                                 return std::make_unique<PreluareCursBnrModel>(
                                     exchangeRates, company.settingsFile,
                                     CompanyRateOptions::of(db), editor->lines().valuePattern(),
                                     clock, prompter, std::move(toEntryRow));
                             });
        // When the main window has no DocumentEditorPage, the editor simply gets no ANAF lookup.
        if (auto* page = frmMain.findChild<DocumentEditorPage*>()) page->setAnafFill(&anafFill);
        derived.emplace(db, *editor, prompter);
        // The first selector opens the storno, proforma or delivery-note picker for the given
        // source type. The second prepares the editor for modification before its picker opens,
        // and returns whether that picker acted.
        frmMain.setDocumentSelectors(
            [&db, &clock, &derived, &frmMain](const std::string& sourceType) {
                FrmSelFacturaStorno_Proforma_Aviz(db, clock, *derived, sourceType, &frmMain).exec();
            },
            [&db, &clock, &derived, &editor, &frmMain] {
                editor->prepareForModification();
                FrmSelDocModificat window(db, clock, *derived, &frmMain);
                window.exec();
                return window.acted();
            });
        configuration.emplace(startUp.connection().db(), prompter, pictureDecoder, company,
                              home.img());
        pictures.emplace(home.img(), company.cui, prompter, pictureDecoder);
    }
    // These are declared empty outside the block below, so that lambdas handed to frmMain can
    // refer to them for the whole run. Each is set only when a company configuration exists.
    std::optional<FrmConfigurare> frmConfigurare;
    std::optional<DocumentPdf> documentPdf;
    std::optional<MailAccountModel> mailAccount;
    std::optional<BackupSettingsModel> backupSettings;
    std::optional<CompanyPasswordModel> companyPassword;
    std::optional<MesajBackupModel> mesajBackup;
    std::optional<FrmMesajBackup> frmMesajBackup;
    std::optional<BackupReminder> reminder;
    std::optional<ReceiptPdf> receiptPdf;
    std::optional<ReportRowActions> reportActions;
    std::optional<CancelRestoreModel> cancelRestore;
    std::optional<CsvExportFile> csvExport;
    std::optional<EfacturaExport> efactura;
    std::optional<SpvService> spv;
    std::optional<SpvFollower> spvFollower;
    QtRedirectReceiver redirectReceiver;
    std::optional<SpvAccountModel> spvAccount;
    std::optional<SpvFollowTimer> spvRounds;
    // On a server, other users' saves reach the open lists.
    std::optional<OthersWritesWatch> othersWrites;
    std::optional<RapoarteModel> rapoarte;
    std::optional<FrmRapoarte> frmRapoarte;
    // Issues the recurring invoices that fell due, after one question listing them.
    std::function<void()> issueRecurring;
    std::optional<ReportPdf> reportPdf;
    std::optional<SalesJournalModel> salesJournal;
    std::optional<ClientStatementModel> clientStatement;
    std::optional<PaymentReminders> reminders;
    std::optional<AgeingModel> ageing;
    std::optional<FrmJurnalVanzari> frmJurnalVanzari;
    std::optional<FrmFisaClient> frmFisaClient;
    std::optional<FrmSolduriClienti> frmSolduriClienti;
    if (configuration) {
        Database& db = startUp.connection().db();
        frmConfigurare.emplace(*configuration, *pictures, &frmMain);
        frmConfigurare->setAnafFill(&anafFill);
        // This SMTP client is moved into the mail account, so every send from the account uses its
        // trusted certificates and keeps the window painting.
        SmtpClient smtp(SmtpClient::Limits{}, settings.mailTrustedCertificates());
        smtp.setWhileWaiting(&WaitingEvents::process);
        mailAccount.emplace(db, settings, prompter, std::move(smtp),
                            PublicAddress(settings.publicAddressUrl(), HttpClient()));
        // The account the company chose, before any window sends with it or shows it.
        mailAccount->Incarca();
        frmConfigurare->setMailPanel(new MailAccountPanel(*mailAccount));
        frmMain.attachConfiguration(*frmConfigurare);

        // The document, receipt and report PDFs are all built from the same Place: home root,
        // company CUI, settings file, footer and the Ascii85 choice.
        documentPdf.emplace(db, prompter, clock,
                            DocumentPdf::Place{home.root(), company.cui, company.settingsFile,
                                               startUp.footerText(), startUp.encodeAscii85()});
        receiptPdf.emplace(db, prompter, clock,
                           DocumentPdf::Place{home.root(), company.cui, company.settingsFile,
                                              startUp.footerText(), startUp.encodeAscii85()});
        // Receipts reach the report actions through this callback: a mail request shows the
        // receipt with Flow::Mail, any other with Flow::Show.
        reportActions.emplace(db, prompter, *documentPdf,
                              [&receiptPdf](std::int64_t id, bool mail) {
                                  return receiptPdf->show(
                                      id, mail ? DocumentPdf::Flow::Mail : DocumentPdf::Flow::Show);
                              });
        cancelRestore.emplace(db, prompter);
        csvExport.emplace(home.root(), prompter, clock, ListSeparator::regional());
        rapoarte.emplace(db, clock, *reportActions, *cancelRestore, *csvExport);
        efactura.emplace(db, prompter, clock);
        // The user's documents folder, as QStandardPaths gives it, is handed along with the
        // exporter.
        rapoarte->offerEfactura(
            *efactura,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
        // For example, the archives go to <home>/efactura/<cui>. The user's service and the
        // background follower share this folder but use different clients: the follower's is the
        // one with short timeouts.
        const std::filesystem::path spvArchives = home.root() / "efactura" / company.cui;
        spv.emplace(db, prompter, clock, spvClient(settings, false), spvArchives);
        rapoarte->offerSpv(*spv, prompter);
        spvFollower.emplace(db, clock, spvClient(settings, true), spvArchives);
        spvAccount.emplace(db, *spv, prompter, redirectReceiver, clock);
        frmConfigurare->setSpvPanel(new SpvAccountPanel(*spvAccount));
        // The supplier row is read again at every send, so a name or fiscal code changed in
        // configuration since start-up is the one used.
        const auto sendMail = [&](const ReportRowActions::Mail& prepared) {
            const SupplierRow supplier = SupplierStore(db).load();
            SendMailModel model(*mailAccount, prompter,
                                PublicAddress(settings.publicAddressUrl(), HttpClient()),
                                home.root(), supplier.FurnizorNume, supplier.FurnizorCodFiscal,
                                settings.makerWebSite());
            model.Deschide(prepared.subject, prepared.recipient, prepared.pdf);
            FrmSendMail(model, &frmMain).exec();
        };
        // Built when first wanted, so that its lists are read when someone asks for them, not
        // before the main window shows.
        if (db.engine() == Database::Engine::Server) othersWrites.emplace(db);
        // Copies of this lambda go to several setters. They all capture frmRapoarte by reference,
        // so they share one reports window, built on the first call.
        const auto reports = [&frmRapoarte, &rapoarte, sendMail, &frmMain, &db, &prompter, &clock,
                              &issueRecurring, &othersWrites]() -> FrmRapoarte& {
            // Following others' writes and the recurring opener are set up once, together with the
            // window.
            if (!frmRapoarte) {
                frmRapoarte.emplace(*rapoarte, sendMail, &frmMain);
                if (othersWrites) {
                    othersWrites->follow(&*frmRapoarte);
                    QObject::connect(&*othersWrites, &OthersWritesWatch::written, &*frmRapoarte,
                                     &FrmRapoarte::othersWrote);
                }
                // From the reports window the recurring-invoice list opens for one given invoice.
                // From the menu it opens with none.
                frmRapoarte->setRecurringOpener(
                    [&db, &prompter, &clock, &issueRecurring, &frmRapoarte](std::int64_t invoice) {
                        FrmFacturiRecurente::open(db, prompter, clock, issueRecurring, invoice,
                                                  &*frmRapoarte);
                    });
            }
            return *frmRapoarte;
        };
        // This calls the same stored-document action as the reports opener's second callback. It
        // passes false where that callback passes true.
        frmMain.setDocumentPrinter([reports](const DocumentStore::Key& key, std::int64_t id) {
            reports().actOnStored(key, id, false);
        });
        frmMain.setReportsOpener([reports] { reports().openFromMenu(); },
                                 [reports](const DocumentStore::Key& key, std::int64_t id) {
                                     reports().actOnStored(key, id, true);
                                 });
        // Report PDFs take no database: their content comes from the journal, statement and ageing
        // models that use them.
        reportPdf.emplace(prompter, clock,
                          DocumentPdf::Place{home.root(), company.cui, company.settingsFile,
                                             startUp.footerText(), startUp.encodeAscii85()});
        salesJournal.emplace(db, prompter, clock, *reportPdf, *csvExport);
        clientStatement.emplace(db, prompter, clock, *reportPdf, *csvExport);
        // The reminders get a factory, not a model. Each call builds a new SendMailModel with a
        // freshly read supplier row.
        reminders.emplace(db, prompter, clock, *reportPdf, [&] {
            const SupplierRow supplier = SupplierStore(db).load();
            return std::make_unique<SendMailModel>(
                *mailAccount, prompter, PublicAddress(settings.publicAddressUrl(), HttpClient()),
                home.root(), supplier.FurnizorNume, supplier.FurnizorCodFiscal,
                settings.makerWebSite());
        });
        ageing.emplace(db, prompter, clock, *reportPdf, *csvExport, *reminders);
        // Each built when first opened, as the reports window is.
        const auto statementWindow = [&frmFisaClient, &clientStatement,
                                      &frmMain]() -> FrmFisaClient& {
            if (!frmFisaClient) frmFisaClient.emplace(*clientStatement, &frmMain);
            return *frmFisaClient;
        };
        // These are the sales journal, client statement and client balances openers, in that
        // order. Each window is built at its first opening.
        frmMain.setAccountingOpeners(
            [&frmJurnalVanzari, &salesJournal, &frmMain] {
                if (!frmJurnalVanzari) frmJurnalVanzari.emplace(*salesJournal, &frmMain);
                frmJurnalVanzari->openFromMenu();
            },
            [statementWindow] { statementWindow().openFromMenu(); },
            [&frmSolduriClienti, &ageing, statementWindow, &frmMain] {
                if (!frmSolduriClienti) {
                    frmSolduriClienti.emplace(
                        *ageing,
                        [&frmSolduriClienti](SendMailModel& mail) {
                            FrmSendMail(mail, &*frmSolduriClienti).exec();
                        },
                        [statementWindow](const std::string& client) {
                            statementWindow().openFor(client);
                        },
                        &frmMain);
                }
                frmSolduriClienti->openFromMenu();
            });
        // Without a dashboard there is no chart and no SPV notice timer, so spvRounds stays empty
        // and is never started.
        if (auto* dashboard = frmMain.findChild<FrmDashboard*>()) {
            // The colour scheme is settled before the chart is made.
            ColorScheme::settle(company.settingsFile, home.img());
            auto* chart = new MonthlyChartPanel(db, company.settingsFile);
            dashboard->setChart(chart);
            // The chart refreshes after each activation, and on a server also when another user
            // writes to tbldocumente.
            QObject::connect(&frmMain, &FrmMain::activationApplied, chart,
                             &MonthlyChartPanel::refresh);
            if (othersWrites) {
                QObject::connect(&*othersWrites, &OthersWritesWatch::written, chart,
                                 [chart](const std::set<std::string>& tables) {
                                     if (tables.contains("tbldocumente")) chart->refresh();
                                 });
            }
            spvRounds.emplace(*spvFollower,
                              [dashboard](const QString& text) { dashboard->showSpvNotice(text); });
            QObject::connect(&frmMain, &FrmMain::activationApplied, &*spvRounds,
                             [&spvRounds] { spvRounds->refreshNotice(); });
        }
        // Each run builds its own mail sender and currency model. RecurringRun calls the sender
        // once for each issued document key.
        issueRecurring = [&db, &clock, &prompter, &exchangeRates, &company, &mailAccount,
                          &documentPdf, &settings, &home] {
            // A currency of its own: the editor's may be showing a document being written.
            CurrencyModel rates(exchangeRates, company.settingsFile, CompanyRateOptions::of(db),
                                prompter);
            RecurringMail mail(db, *mailAccount, *documentPdf, settings, prompter, home.root());
            RecurringRun(db, clock, prompter, rates, [&mail](const DocumentStore::Key& key) {
                return mail.send(key);
            }).Emite();
        };
        frmMain.setRecurringOpener([&db, &prompter, &clock, &issueRecurring, &frmMain] {
            FrmFacturiRecurente::open(db, prompter, clock, issueRecurring, std::nullopt, &frmMain);
        });
        // A new inbox model is built at each opening, on the shared SPV service.
        frmMain.setSpvInboxOpener([&db, &spv, &prompter, &frmMain] {
            SpvInboxModel inbox(db, *spv, prompter);
            FrmSpvPrimite(inbox, &frmMain).openFromMenu();
        });
        frmMain.setNomenclatorOpener([&db, &prompter, &frmMain, &anafFill](bool products) {
            FrmNomenclator::open(
                db, prompter,
                products ? NomenclatorModel::Tab::Produse : NomenclatorModel::Tab::Clienti,
                &frmMain, &anafFill);
        });
        // Captured by reference in the backup callbacks, which run at exit while the connection
        // still exists.
        CompanyConnection& connection = startUp.connection();
        exitSequence.setEmailBackupHandOff(
            [&db, &connection, &company, &home, &settings, &frmMain] {
                const QColor colour = frmMain.palette().color(QPalette::Window);
                // The window colour is packed with red in the low byte and blue in the high byte.
                // For example, red 0x12, green 0x34 and blue 0x56 give 0x563412.
                const auto backColor = static_cast<std::uint32_t>(colour.red()) |
                                       static_cast<std::uint32_t>(colour.green()) << 8 |
                                       static_cast<std::uint32_t>(colour.blue()) << 16;
                // The hand-off gets the connection's key and the packed colour, and passes them to
                // the stashwell companion program.
                StashwellHandOff(db, connection.key(), company, home, settings, backColor)
                    .Auto_Email_Backup_Database(DetachedProcess::companion("stashwell"));
            });
        exitSequence.setLocalBackup([&db, &connection, &company, &clock] {
            LocalBackup(db, company, connection.key(), clock).Auto_Local_Backup_Database();
        });
        backupSettings.emplace(configuration->settings(), settings, db, company, prompter);
        frmConfigurare->setBackupPanel([&backupSettings](QCheckBox* local, QCheckBox* email) {
            return new BackupPanel(*backupSettings, local, email);
        });
        companyPassword.emplace(connection, settings.databasePassword(), prompter);
        // The panel is made only when configuration asks for it, and gets the callback that ends
        // the password change.
        frmConfigurare->setCompanyPasswordPanel([&companyPassword](std::function<void()> end) {
            return new CompanyPasswordPanel(*companyPassword, std::move(end));
        });
        mesajBackup.emplace(db, company, prompter);
        // The backup message offers to open configuration directly on its Backup tab.
        frmMesajBackup.emplace(
            *mesajBackup,
            [&frmConfigurare] { frmConfigurare->openOn(ConfigurationModel::Tab::Backup); },
            &frmMain);
        reminder.emplace(*frmMesajBackup);
        // Everything is captured by reference except sendMail, which is copied. A new rate fetcher
        // is built at each opening.
        frmMain.setCollectionOpener([&, sendMail](bool withoutInvoice) {
            const auto fetch = CollectionRates::fetcher(exchangeRates, db, prompter);
            const auto print = [&receiptPdf](std::int64_t id) { receiptPdf->show(id); };
            const auto mail = [&](std::int64_t id) {
                const auto receipt = CollectionStore(db).header(id);
                // A receipt whose header cannot be read is not mailed, and nothing is shown.
                if (!receipt) return;
                // A mail is sent only when the report actions return a prepared message.
                if (const auto prepared = reportActions->cmdEmail_2_Click(
                        id, receipt->TipIncasare, receipt->SerieChitanta + receipt->NumarDocument,
                        receipt->ClientNume)) {
                    sendMail(*prepared);
                }
            };
            const ReceiptActions receipts(print, mail);
            // This opens configuration on the receipt series and waits for it to close before the
            // collection window goes on.
            const auto defineSeries = [&frmConfigurare] {
                frmConfigurare->openOnSeriesOf(QString::fromStdString(IncasareModel::kReceipt));
                frmConfigurare->exec();
            };
            // Only the window that picks invoices to collect follows other users' writes. The
            // window without an invoice does not.
            if (withoutInvoice) {
                FrmIncasareFaraFactura window(db, prompter, clock, company.settingsFile, fetch,
                                              receipts, &frmMain);
                QObject::connect(&window, &FrmIncasareFaraFactura::receiptSeriesWanted,
                                 defineSeries);
                window.exec();
            } else {
                FrmSelIncasare window(db, prompter, clock, company.settingsFile, fetch, receipts,
                                      &frmMain);
                QObject::connect(&window, &FrmSelIncasare::receiptSeriesWanted, defineSeries);
                if (othersWrites) {
                    othersWrites->follow(&window);
                    QObject::connect(&*othersWrites, &OthersWritesWatch::written, &window,
                                     &FrmSelIncasare::othersWrote);
                }
                window.exec();
            }
        });
    }
    // The update flow can close the main window itself, ending the event loop.
    UpdateFlow updateFlow(home, settings, prompter, &frmMain, [&frmMain] { frmMain.close(); });
    if (reminder) updateFlow.setReminder(&*reminder);
    // A check from the menu passes true. The automatic check below passes no argument.
    updateFlow.setMenu(frmMain.setUpdateRunner([&updateFlow] { updateFlow.check(true); }));
    instance.setWindow(&frmMain);
    frmMain.show();
    // Delayed by 0 ms, so it runs once the event loop has started and the main window is showing.
    if (issueRecurring) QTimer::singleShot(0, &frmMain, issueRecurring);
    if (reminder) reminder->start();
    // The first SPV round runs two seconds after start.
    if (spvRounds) spvRounds->start(std::chrono::seconds(2));
    // The automatic update check waits four seconds, after the recurring invoices and the first
    // SPV round have had their turn.
    QTimer::singleShot(4000, &updateFlow, [&updateFlow] { updateFlow.check(); });
    // From here every window, timer and callback wired above runs inside Qt's event loop. Its
    // result is the program's exit code.
    return QApplication::exec();
}

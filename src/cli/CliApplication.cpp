/*
 * Turns the quorint-cli argument list into one command run. It parses against the combined
 * declarations of every command class and answers help and version itself. Otherwise it resolves
 * the home folder, settings, prompter and clock, then dispatches on the first command word. Nouns
 * that need no company run before StartUp prepares the folders; the rest go to a per-noun helper
 * that opens the named company with openCompany and builds the matching command object on the open
 * connection. Exit codes are kDone, kUsage for parse or input-file problems, and kRefused for
 * refusals and for any std::exception thrown during the run.
 */
#include "cli/CliApplication.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "cli/BackupCommand.h"
#include "cli/CancelCommand.h"
#include "cli/ChartCommand.h"
#include "cli/CliPrompter.h"
#include "cli/CollectionCommand.h"
#include "cli/CommandLine.h"
#include "cli/CommandUsage.h"
#include "cli/ConfigCommand.h"
#include "cli/DateArgument.h"
#include "cli/DocumentCommand.h"
#include "cli/EfacturaCommand.h"
#include "cli/ImportCommand.h"
#include "cli/JournalCommand.h"
#include "cli/ListCommand.h"
#include "cli/MailCommand.h"
#include "cli/MailDocumentCommand.h"
#include "cli/MoveCommand.h"
#include "cli/NomenclatorCommand.h"
#include "cli/RatesCommand.h"
#include "cli/RecurringCommand.h"
#include "cli/ReminderCommand.h"
#include "cli/ReportOptions.h"
#include "cli/SpvCommand.h"
#include "cli/StatementCommand.h"
#include "cli/UpdateCommand.h"
#include "core/configuration/password/CompanyPasswordModel.h"
#include "core/efactura/spv/SpvService.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/CompanyRow.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/StartUp.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/HttpClient.h"
#include "core/platform/ShareFolder.h"
#include "core/platform/SystemClock.h"
#include "core/update/ProgramVersion.h"

namespace quorint {

namespace {

// The nouns of the configuration window's commands.
bool isConfiguration(const std::string& noun) {
    return noun == "series" || noun == "vat" || noun == "supplier" || noun == "settings";
}

// The report nouns; report handles all four, opening the company and building the shared PDF place
// first.
bool isReport(const std::string& noun) {
    return noun == "journal" || noun == "statement" || noun == "ageing" || noun == "reminder";
}

template <typename Command>
void append(std::vector<CommandDeclaration>& all) {
    // Moves each declaration of a command class onto the end of the combined list, keeping that
    // class's own order.
    for (CommandDeclaration& declaration : Command::declarations()) {
        all.push_back(std::move(declaration));
    }
}

}  // namespace

CliApplication::CliApplication(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

// Declarations for the company commands that CliApplication runs itself rather than through a
// command class: listing, creating and deleting companies, and the company password.
std::vector<CommandDeclaration> CliApplication::companyDeclarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"companies"},
                          "firmele ferestrei de selectie, una pe linie: numar, nume si cod "
                          "fiscal; firma demonstrativa prima, fara numar");
    commands.emplace_back(std::vector<std::string>{"company", "create"},
                          "creeaza fisierul de setari si baza de date ale firmei");
    commands.back()
        .required("--name", "NUME", "numele firmei")
        .required("--cui", "CUI", "codul fiscal al firmei");
    commands.emplace_back(std::vector<std::string>{"company", "delete"},
                          "muta deoparte, in db/, fisierele firmei; nimic nu este sters");
    commands.back()
        .required("--cui", "CUI", "codul fiscal al firmei")
        .yes("raspunde Da la cele doua intrebari de confirmare");
    commands.emplace_back(std::vector<std::string>{"company", "password", "set"},
                          "cripteaza din nou baza de date a firmei cu o parola a ei, citita ca "
                          "linia urmatoare de la intrarea standard; fara ea firma nu se mai "
                          "deschide");
    commands.back().onCompany();
    commands.emplace_back(std::vector<std::string>{"company", "password", "remove"},
                          "inapoi la cheia programului");
    // Here --yes is a required option, so removing the password without it already fails at
    // parsing instead of reaching the model.
    commands.back().onCompany().option(
        {.name = "--yes", .help = "confirma eliminarea parolei", .required = true});
    return commands;
}

const std::vector<CommandDeclaration>& CliApplication::declarations() {
    // Built once on first use and kept for the whole process. The list order is the order of these
    // calls, after the company commands.
    static const std::vector<CommandDeclaration> commands = [] {
        std::vector<CommandDeclaration> all = companyDeclarations();
        append<MoveCommand>(all);
        append<DocumentCommand>(all);
        append<EfacturaCommand>(all);
        append<SpvCommand>(all);
        append<CancelCommand>(all);
        append<MailDocumentCommand>(all);
        append<CollectionCommand>(all);
        append<ConfigCommand>(all);
        append<NomenclatorCommand>(all);
        append<ImportCommand>(all);
        append<RecurringCommand>(all);
        append<ListCommand>(all);
        append<JournalCommand>(all);
        append<StatementCommand>(all);
        append<ReminderCommand>(all);
        append<MailCommand>(all);
        append<BackupCommand>(all);
        append<UpdateCommand>(all);
        append<ChartCommand>(all);
        append<RatesCommand>(all);
        return all;
    }();
    return commands;
}

std::optional<std::string> CliApplication::readInput(const CommandArguments& arguments) {
    const auto& files = arguments.arguments();
    // With no argument, or a lone "-", the input is read from standard input. Otherwise the first
    // argument is opened as a file in binary mode, so its bytes reach the parser unchanged.
    const bool fromStdin = files.empty() || files.front() == "-";
    std::ifstream file;
    if (!fromStdin) {
        file.open(files.front(), std::ios::binary);
        // A file that cannot be opened gives nullopt, which callers turn into a usage error naming
        // the file.
        if (!file) return std::nullopt;
    }
    std::istream& in = fromStdin ? std::cin : file;
    // Reads the whole stream into one string; an empty stream gives an empty string, not nullopt.
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CliApplication::version() {
    return "quorint-cli " + ProgramVersion::running().text() + "\n";
}

// Writes the reason, the brief usage for the words parsed so far, and a pointer to --help, all to
// err_, then returns kUsage.
int CliApplication::usageError(const std::string& reason, const std::vector<std::string>& words) {
    err_ << "quorint-cli: " << reason << '\n';
    err_ << CommandUsage(declarations()).brief(words);
    err_ << "Vezi quorint-cli --help pentru toate comenzile.\n";
    return kUsage;
}

int CliApplication::run(const std::vector<std::string>& args) {
    // Help and version are answered before the parsed arguments are checked, and neither touches
    // the home folder or a database.
    const CommandLine::Outcome outcome = CommandLine(declarations()).parse(args);
    if (outcome.help) {
        out_ << CommandUsage(declarations()).of(outcome.words);
        return kDone;
    }
    if (outcome.version) {
        out_ << version();
        return kDone;
    }
    // Without arguments the parser rejected the line, and its problem text is printed together
    // with the usage.
    if (!outcome.arguments) return usageError(outcome.problem, outcome.words);
    const CommandArguments& request = *outcome.arguments;
    const std::string& noun = request.words().front();
    try {
        // Everything from here on can throw; the catch at the end turns any std::exception into
        // one message and kRefused.
        const HomeFolder home = HomeFolder::resolve(request.home);
        const ProgramSettings settings(home.configIni());
        std::optional<std::string> password;
        // When the request asks for it, the password is read as the first stdin line before any
        // command runs. A command that also reads standard input therefore gets only the lines
        // after it.
        if (request.passwordStdin) password = stdinLine();
        // --yes counts only when the matched declaration declares it, so has is never asked about
        // an option the command lacks.
        const bool yes = request.declaration().find("--yes") != nullptr && request.has("--yes");
        // Every confirmation in this run goes through this one prompter, which is given err_, the
        // --yes answer and any password read above.
        CliPrompter prompter(err_, yes, password);
        const SystemClock clock;
        // The words, anaf, rates and update nouns need no company, so they run before StartUp and
        // its folder preparation.
        if (noun == "words") {
            return RatesCommand(out_, err_)
                .words(request.arguments().front(), request.value("--currency").value_or("RON"));
        }
        if (noun == "anaf") {
            return EfacturaCommand(out_, err_)
                .anaf(home, settings, clock, request.arguments().front(), request.has("--json"));
        }
        if (noun == "rates") {
            // --day defaults to the text "azi" and --percent to an empty text; both are handed on
            // as written.
            return RatesCommand(out_, err_)
                .rates(settings, clock, prompter, request.value("--day").value_or("azi"),
                       request.value("--percent").value_or(""));
        }
        if (noun == "update") {
            UpdateCommand command(home, settings, prompter, out_, err_);
            // update has two verbs: check, with optional JSON output, and otherwise install.
            return request.words()[1] == "check" ? command.check(request.has("--json"))
                                                 : command.install();
        }
        // From here on, the folders are prepared before any company work, and each company command
        // opens its own company through openCompany.
        StartUp startUp(home, ShareFolder::locate(), settings, prompter, clock);
        startUp.prepareFolders();

        if (noun == "companies") return listCompanies(home, prompter, clock);
        if (noun == "document") return document(startUp, prompter, clock, request);
        if (noun == "clients" || noun == "products") {
            return nomenclator(startUp, prompter, clock, request);
        }
        if (noun == "mail") return mail(startUp, prompter, clock, request);
        if (noun == "backup") return backup(startUp, prompter, clock, request);
        if (noun == "recurring") return recurring(startUp, prompter, clock, request);
        if (noun == "collection") return collection(startUp, prompter, clock, request);
        if (noun == "list") return list(startUp, prompter, clock, request);
        if (noun == "efactura") return efactura(startUp, prompter, clock, request);
        if (isReport(noun)) return report(startUp, prompter, clock, request);
        // chart has no helper of its own, so it opens the company inline and defaults the currency
        // to RON.
        if (noun == "chart") {
            if (!openCompany(startUp, prompter, clock, request)) return kRefused;
            return ChartCommand(startUp.connection().db(), out_)
                .chart(request.value("--currency").value_or("RON"), request.has("--json"));
        }
        if (isConfiguration(noun)) return configuration(startUp, prompter, clock, request);
        // A three-word request among the remaining nouns is taken as company password set|remove.
        // This test must stay ahead of the move and create checks, which look only at the last
        // word.
        if (request.words().size() == 3) {
            return companyPassword(startUp, prompter, clock, request);
        }
        if (request.words().back().starts_with("move-to-")) {
            return moveCompany(startUp, prompter, clock, request);
        }
        if (request.words().back() == "create") return createCompany(home, prompter, request);
        // Anything still unmatched falls through to company delete.
        return deleteCompany(home, prompter, clock, request);
    } catch (const std::exception& e) {
        // An exception from settings, folders or a command ends the run with its message and
        // kRefused instead of leaving run.
        err_ << "quorint-cli: " << e.what() << '\n';
        return kRefused;
    }
}

std::string CliApplication::stdinLine() {
    std::string line;
    std::getline(std::cin, line);
    // A trailing carriage return is dropped; at end of input the line stays empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int CliApplication::companyPassword(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                    const CommandArguments& request) {
    // The company is opened first. The model then works on the open connection and the
    // program-wide database password from config.ini.
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    CompanyPasswordModel model(startUp.connection(),
                               ProgramSettings(startUp.home().configIni()).databasePassword(),
                               prompter);
    // remove needs no input. set reads the new password as the next stdin line and passes it as
    // both the password and its confirmation, so the model's match check always agrees.
    if (request.words()[2] == "remove") return model.Elimina() ? kDone : kRefused;
    const std::string password = stdinLine();
    model.setNewPassword(password);
    model.setConfirmation(password);
    return model.Schimba() ? kDone : kRefused;
}

int CliApplication::listCompanies(const HomeFolder& home, Prompter& prompter, const Clock& clock) {
    // The window's loading step would delete stray files: a listing only reads.
    SelectCompanyModel model(home, prompter, clock);
    model.RefreshList();
    // The selection window's add row is not a company and is skipped. Each other row prints
    // number, name and CUI, tab separated.
    for (const auto& row : model.rows()) {
        if (row.isAddRow) continue;
        out_ << row.number << '\t' << row.name << '\t' << row.cui << '\n';
    }
    return kDone;
}

int CliApplication::createCompany(const HomeFolder& home, Prompter& prompter,
                                  const CommandArguments& request) {
    CompanyCreateModel model(home, ProgramSettings(home.configIni()), prompter);
    // Only the created flag of the model's result decides the exit code.
    return model.Adauga(request.text("--name"), request.text("--cui")).created ? kDone : kRefused;
}

int CliApplication::deleteCompany(const HomeFolder& home, Prompter& prompter, const Clock& clock,
                                  const CommandArguments& request) {
    // Only the named company's files are moved; stray files stay where they are.
    SelectCompanyModel model(home, prompter, clock);
    model.RefreshList();
    const auto& rows = model.rows();
    // Sterge takes an index into the model's full row list, add row included, so i counts every
    // row rather than only the matching ones.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].isAddRow || rows[i].cui != request.text("--cui")) continue;
        // The demo flag is kept so the message after a failed Sterge can be chosen.
        const bool demo = rows[i].isDemo;
        if (model.Sterge(static_cast<int>(i))) return kDone;
        // After a refused delete, the --yes hint is printed only when --yes was missing and the
        // row is not the demo company. Otherwise nothing more is printed here.
        if (!request.has("--yes") && !demo) {
            err_ << "quorint-cli: firma nu a fost stearsa; confirmati stergerea cu --yes\n";
        }
        return kRefused;
    }
    // No company row carried the CUI given by --cui.
    err_ << "quorint-cli: nu exista nicio firma cu codul fiscal \"" << request.text("--cui")
         << "\"\n";
    return kRefused;
}

int CliApplication::document(StartUp& startUp, Prompter& prompter, const Clock& clock,
                             const CommandArguments& request) {
    DocumentCommand::Draft draft;
    // create always parses a draft, and modify does only when a file argument is given. The JSON
    // is read and parsed before the company is opened, so a bad file fails as a usage error
    // without touching the database.
    const bool creating = request.words()[1] == "create";
    const bool modifying = request.words()[1] == "modify";
    // A modification without a file saves the document as it stands.
    if (creating || (modifying && !request.arguments().empty())) {
        const auto json = readInput(request);
        if (!json) {
            return usageError("fisierul \"" + request.arguments().front() + "\" nu poate fi citit",
                              request.words());
        }
        // parse fills draft and returns an empty text on success; in modify mode it is told the
        // draft changes an existing document.
        if (const std::string problem = DocumentCommand::parse(*json, draft, modifying);
            !problem.empty()) {
            return usageError(problem, request.words());
        }
    }

    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    // cancel and restore are handed to CancelCommand; every other verb uses DocumentCommand on the
    // same connection.
    if (request.words()[1] == "cancel" || request.words()[1] == "restore") {
        return CancelCommand(startUp.connection().db(), prompter, out_, err_)
            .document(request.text("--type"), request.text("--series"), request.text("--number"),
                      request.words()[1] == "cancel");
    }
    DocumentCommand command(startUp.connection().db(), prompter, clock, out_, err_);
    const ProgramSettings settings(startUp.home().configIni());
    // CurrencyPlace carries the program settings and this company's own settings file; create,
    // storno, invoice and modify all take it.
    const DocumentCommand::CurrencyPlace currencyPlace{
        settings, SelectCompanyModel::companyFor(startUp.home(), *request.company).settingsFile};
    if (creating) return command.create(draft, currencyPlace);
    if (request.words()[1] == "storno") {
        return command.storno(request.text("--series"), request.text("--number"), currencyPlace);
    }
    if (request.words()[1] == "invoice") {
        return command.invoice(request.text("--from"), request.text("--series"),
                               request.text("--number"), currencyPlace, request.value("--rate"));
    }
    if (request.words()[1] == "modify") {
        return command.modify(
            {request.text("--type"), request.text("--series"), request.text("--number")}, draft,
            currencyPlace);
    }
    if (request.words()[1] == "pdf") {
        const CurrentCompany company =
            SelectCompanyModel::companyFor(startUp.home(), *request.company);
        // The PDF place bundles the home root, the company's CUI and settings file, and StartUp's
        // footer text and Ascii85 choice.
        const DocumentPdf::Place place{startUp.home().root(), company.cui, company.settingsFile,
                                       startUp.footerText(), startUp.encodeAscii85()};
        // The declaration's chooser tells which exclusive option matched. With --all, every
        // document (optionally of one --type) goes to --out-dir; otherwise the one named document
        // is written, to --out when that is given.
        if (request.declaration().chooser() == "--all")
            return command.pdfAll(place, request.value("--type"), request.text("--out-dir"));
        return command.pdf(
            place, {request.text("--type"), request.text("--series"), request.text("--number")},
            request.value("--out"));
    }
    if (request.words()[1] == "mail") {
        return mailDocument(startUp, settings, prompter, clock, request)
            .document({request.text("--type"), request.text("--series"), request.text("--number")},
                      mailOptions(request));
    }
    if (request.words()[1] == "efactura") {
        return EfacturaCommand(out_, err_)
            .exportInvoice(
                startUp.connection().db(), prompter, clock,
                {request.text("--type"), request.text("--series"), request.text("--number")},
                request.value("--out"));
    }
    if (request.words()[1] == "show") {
        return command.show(request.text("--type"), request.text("--series"),
                            request.text("--number"), request.has("--json"));
    }
    // The only verb left goes to nextNumber, with the type and an optional series.
    return command.nextNumber(request.text("--type"), request.value("--series"));
}

int CliApplication::efactura(StartUp& startUp, Prompter& prompter, const Clock& clock,
                             const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const ProgramSettings settings(startUp.home().configIni());
    // Archives of a few megabytes; an upload waits for the authority's answer.
    HttpClient http(HttpClient::Limits{.connectTimeout = std::chrono::seconds(10),
                                       .totalTimeout = std::chrono::seconds(60),
                                       .maxBodyBytes = 16 * 1024 * 1024});
    // The limits above allow 10 s to connect, 60 s in total, and a body of up to 16 * 1024 * 1024
    // = 16,777,216 bytes. The client's pauses are real sleeps on this thread.
    SpvClient client({settings.spvUrl(), settings.spvAuthUrl(), settings.spvEnvironment()},
                     std::move(http),
                     [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    // The service keeps its files under the home root in efactura/<cui>, a separate folder for
    // each company.
    SpvService service(startUp.connection().db(), prompter, clock, std::move(client),
                       startUp.home().root() / "efactura" / company.cui);
    SpvCommand command(service, std::cin, out_, err_);
    const std::string& verb = request.words()[1];
    // A key is built only when --type is given. status accepts the optional as it is, while
    // sending one document uses the key of the named document.
    const auto key = [&request]() -> std::optional<DocumentStore::Key> {
        if (!request.value("--type")) return std::nullopt;
        return DocumentStore::Key{request.text("--type"), request.text("--series"),
                                  request.text("--number")};
    };
    if (verb == "app") return command.app();
    if (verb == "auth") return command.auth();
    if (verb == "token") return command.tokenSet();
    // send either sends every unsent document, when --all-unsent was the chosen option, or the one
    // named document.
    if (verb == "send")
        return request.declaration().chooser() == "--all-unsent" ? command.sendAllUnsent()
                                                                 : command.send(*key());
    if (verb == "status") return command.status(key());
    // The remaining verb lists the inbox, with --days defaulting to 60. A non-numeric --days makes
    // std::stoi throw, which run reports as kRefused. --download, when given, is passed on as a
    // path.
    return command.inbox(request.value("--days") ? std::stoi(*request.value("--days")) : 60,
                         request.has("--json"),
                         request.value("--download")
                             ? std::optional<std::filesystem::path>(*request.value("--download"))
                             : std::nullopt);
}

int CliApplication::backup(StartUp& startUp, Prompter& prompter, const Clock& clock,
                           const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const ProgramSettings settings(startUp.home().configIni());
    // connection().key() is the key the database was opened with, and the copies keep it.
    BackupCommand command(startUp.connection().db(), startUp.connection().key(),
                          SelectCompanyModel::companyFor(startUp.home(), *request.company),
                          startUp.home(), settings, prompter, clock, std::cin, out_, err_);
    // password set|remove has three words; the other backup verbs choose between now, with its
    // optional --to, and email.
    if (request.words()[1] == "password") return command.password(request.words()[2] == "set");
    return request.words()[1] == "now" ? command.now(request.value("--to")) : command.email();
}

int CliApplication::recurring(StartUp& startUp, Prompter& prompter, const Clock& clock,
                              const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    RecurringCommand command(startUp.connection().db(), prompter, clock, out_, err_);
    const std::string& verb = request.words()[1];
    // Each recurring verb maps to one RecurringCommand method; add needs the series and number of
    // an existing document.
    if (verb == "list") return command.list(request.has("--json"));
    if (verb == "add") {
        return command.add(request.text("--series"), request.text("--number"),
                           RecurringCommand::optionsOf(request));
    }
    if (verb == "modify") return command.modify(RecurringCommand::optionsOf(request));
    if (verb == "remove") return command.remove(request.text("--id"));
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    // Any other verb calls run with the program settings, the company's settings file and the PDF
    // place.
    return command.run(ProgramSettings(startUp.home().configIni()), company.settingsFile,
                       {startUp.home().root(), company.cui, company.settingsFile,
                        startUp.footerText(), startUp.encodeAscii85()});
}

int CliApplication::moveCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                const CommandArguments& request) {
    const std::string cui = request.text("--cui");
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), cui);
    // Any last word other than move-to-server counts as a move back to a file.
    const bool toServer = request.words().back() == "move-to-server";
    const std::optional<std::string> server = CompanyConnection::serverUri(company);
    // The company's current place is checked before it is opened. Moving to a server when it
    // already has a server URI, or to a file when it has none, is refused without opening
    // anything.
    if (toServer && server) {
        err_ << "quorint-cli: firma \"" << cui << "\" este deja pe un server\n";
        return kRefused;
    }
    if (!toServer && !server) {
        err_ << "quorint-cli: firma \"" << cui << "\" nu este pe un server\n";
        return kRefused;
    }
    // This overload is used because the CUI comes from --cui rather than from request.company.
    if (!openCompany(startUp, prompter, clock, cui)) return kRefused;
    MoveCommand command(company, prompter, out_, err_);
    if (toServer) return command.toServer(startUp.connection().db(), request.text("--server"));
    // Moving back to a file uses the program-wide database password from config.ini.
    return command.toFile(startUp.connection().db(),
                          ProgramSettings(startUp.home().configIni()).databasePassword());
}

bool CliApplication::openCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                 const CommandArguments& request) {
    return openCompany(startUp, prompter, clock, *request.company);
}

bool CliApplication::openCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                 const std::string& cui) {
    // The CUI must match a real row of the selection list, add row excluded, before anything is
    // opened; an unknown CUI is reported here and yields false.
    SelectCompanyModel selection(startUp.home(), prompter, clock);
    selection.RefreshList();
    const auto& rows = selection.rows();
    const bool known = std::any_of(rows.begin(), rows.end(), [&](const CompanyRow& row) {
        return !row.isAddRow && row.cui == cui;
    });
    if (!known) {
        err_ << "quorint-cli: nu exista nicio firma cu codul fiscal \"" << cui << "\"\n";
        return false;
    }
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), cui);
    const CompanyConnection::Result opened = startUp.openCompany(company);
    // A refused file has had its message from the connection.
    if (opened == CompanyConnection::Result::Failed) {
        err_ << "quorint-cli: baza de date a firmei \"" << cui << "\" nu a putut fi deschisa\n";
    }
    // Only Opened counts as success. A refused file returns false without a second message, and
    // Failed returns false after the message above.
    return opened == CompanyConnection::Result::Opened;
}

int CliApplication::configuration(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                  const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    ConfigCommand command(startUp.connection().db(), prompter,
                          SelectCompanyModel::companyFor(startUp.home(), *request.company),
                          startUp.home().img(), out_, err_);
    const std::string& noun = request.words()[0];
    const std::string& verb = request.words()[1];
    // The free arguments are the assignments that the supplier and settings set verbs take.
    const std::vector<std::string>& assignments = request.arguments();
    if (noun == "series") {
        if (verb == "list") return command.seriesList(request.has("--json"));
        if (verb == "add")
            return command.seriesAdd(request.text("--type"), request.text("--series"),
                                     request.text("--first"));
        // The only series verb left after list and add is delete.
        return command.seriesDelete(request.text("--type"), request.text("--series"));
    }
    if (noun == "vat") return command.vatList(request.has("--json"));
    if (noun == "supplier") {
        return verb == "show" ? command.supplierShow(request.has("--json"))
                              : command.supplierSet(assignments);
    }
    // The settings noun is left here: show, or set with the assignments.
    return verb == "show" ? command.settingsShow(request.has("--json"))
                          : command.settingsSet(assignments);
}

int CliApplication::nomenclator(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    // The first word picks clients or products. import reads the file named by the first argument;
    // any other verb lists that nomenclator.
    const bool clients = request.words().front() == "clients";
    if (request.words()[1] == "import") {
        return ImportCommand(startUp.connection().db(), prompter, out_, err_)
            .run(clients ? NomenclatorImportModel::Kind::Clienti
                         : NomenclatorImportModel::Kind::Produse,
                 request.arguments().front(), ImportCommand::optionsOf(request),
                 request.has("--json"));
    }
    NomenclatorCommand command(startUp.connection().db(), prompter, out_);
    return clients ? command.clients(request.has("--json"))
                   : command.products(request.has("--json"));
}

int CliApplication::list(StartUp& startUp, Prompter& prompter, const Clock& clock,
                         const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    // The second word names what to list, and ListCommand receives it together with the options
    // gathered from the request.
    return ListCommand(startUp.connection().db(), out_, err_)
        .run(request.words()[1], ListCommand::optionsOf(request), request.has("--json"));
}

int CliApplication::mail(StartUp& startUp, Prompter& prompter, const Clock& clock,
                         const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const ProgramSettings settings(startUp.home().configIni());
    MailCommand command(startUp.connection().db(), settings, prompter, std::cin, out_, err_);
    // mail test stands alone. Otherwise the third word chooses between showing the account and
    // setting it from --kind and the free arguments.
    if (request.words()[1] == "test") return command.test();
    if (request.words()[2] == "show") return command.accountShow(request.has("--json"));
    return command.accountSet(request.text("--kind"), request.arguments());
}

int CliApplication::collection(StartUp& startUp, Prompter& prompter, const Clock& clock,
                               const CommandArguments& request) {
    CollectionCommand::Draft draft;
    const std::string& verb = request.words()[1];
    // As with documents, a create draft is read and parsed before the company is opened, so a bad
    // file is only a usage error.
    if (verb == "create") {
        const auto json = readInput(request);
        if (!json) {
            return usageError("fisierul \"" + request.arguments().front() + "\" nu poate fi citit",
                              request.words());
        }
        if (const std::string problem = CollectionCommand::parse(*json, draft); !problem.empty()) {
            return usageError(problem, request.words());
        }
    }
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    Database& db = startUp.connection().db();
    // cancel and restore go to CancelCommand, which needs only the connection and the prompter.
    if (verb == "cancel" || verb == "restore") {
        return CancelCommand(db, prompter, out_, err_)
            .collection(request.text("--series"), request.text("--number"), verb == "cancel");
    }
    const ProgramSettings settings(startUp.home().configIni());
    if (verb == "mail") {
        return mailDocument(startUp, settings, prompter, clock, request)
            .collection(request.text("--series"), request.text("--number"), mailOptions(request));
    }
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    CollectionCommand command(db, settings, prompter, clock, company.settingsFile, out_, err_);
    if (verb == "create") return command.create(draft);
    if (verb == "list") return command.list(request.has("--json"));
    // Any verb left after create and list is pdf, which writes the named collection to --out when
    // that is given.
    const DocumentPdf::Place place{startUp.home().root(), company.cui, company.settingsFile,
                                   startUp.footerText(), startUp.encodeAscii85()};
    return command.pdf(place, request.text("--series"), request.text("--number"),
                       request.value("--out"));
}

int CliApplication::report(StartUp& startUp, Prompter& prompter, const Clock& clock,
                           const CommandArguments& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    Database& db = startUp.connection().db();
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    const DocumentPdf::Place place{startUp.home().root(), company.cui, company.settingsFile,
                                   startUp.footerText(), startUp.encodeAscii85()};
    const std::string& noun = request.words().front();
    if (noun == "reminder") {
        const ProgramSettings settings(startUp.home().configIni());
        ReminderCommand command(db, settings, prompter, clock, place, out_, err_);
        const ReminderCommand::Options options{
            request.declaration().find("--to") ? request.value("--to") : std::nullopt,
            request.value("--message"), request.has("--yes")};
        // find checks the matched declaration, not the options the user gave, so the declaration
        // alone decides between all overdue clients and one --client.
        return request.declaration().find("--all-overdue")
                   ? command.allOverdue(options)
                   : command.client(request.text("--client"), options);
    }
    // Turns an optional date option into an ISO day through DateArgument; an absent option stays
    // absent.
    const auto day = [&request](const char* option) -> std::optional<std::string> {
        const auto text = request.value(option);
        if (!text) return std::nullopt;
        return DateArgument::isoDay(*text);
    };
    const ReportOptions options = ReportOptions::of(request);
    if (noun == "journal") {
        // journal takes both days as plain values, while statement below keeps them optional.
        return JournalCommand(db, prompter, clock, place, out_, err_)
            .sales(*day("--from"), *day("--to"), request.has("--json"), options);
    }
    StatementCommand command(db, prompter, clock, place, out_, err_);
    // ageing takes no client or dates; the only report noun left is statement, for one --client.
    if (noun == "ageing") return command.ageing(request.has("--json"), options);
    return command.statement(request.text("--client"), day("--from"), day("--to"),
                             request.has("--json"), options);
}

// Builds the mail command with this company's PDF place; document mail and collection mail both
// use it.
MailDocumentCommand CliApplication::mailDocument(StartUp& startUp, const ProgramSettings& settings,
                                                 Prompter& prompter, const Clock& clock,
                                                 const CommandArguments& request) {
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    return MailDocumentCommand(startUp.connection().db(), settings, prompter, clock,
                               {startUp.home().root(), company.cui, company.settingsFile,
                                startUp.footerText(), startUp.encodeAscii85()},
                               out_, err_);
}

MailDocumentCommand::Options CliApplication::mailOptions(const CommandArguments& request) {
    // --to and --message are optional values, and --yes is passed on as a flag.
    return {request.value("--to"), request.value("--message"), request.has("--yes")};
}

}  // namespace quorint

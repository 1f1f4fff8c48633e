/*
 * Implements the "recurring" commands, which list, add, change, remove and issue recurring
 * invoices. add, modify and remove work through FacturiRecurenteModel as its window does: Deschide
 * loads the list, the fields are set, then Adauga, Modifica or Sterge stores the change. optionsOf
 * collects each verb's options into one Options value, and the declarations guarantee the required
 * ones and keep conflicting pairs apart. run issues the due invoices through RecurringRun and
 * mails the ones marked for e-mail through the active account.
 */
#include "cli/RecurringCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
#include "cli/CommandArguments.h"
#include "cli/DateArgument.h"
#include "cli/EditorCurrency.h"
#include "core/documents/recurring/FacturiRecurenteModel.h"
#include "core/documents/recurring/RecurringMail.h"
#include "core/documents/recurring/RecurringRun.h"
#include "core/documents/recurring/RecurringSchedule.h"
#include "core/documents/recurring/RecurringStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/PublicAddress.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"
#include "core/platform/SmtpClient.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// An id must be 1 to 18 decimal digits, so it is always below the largest 64-bit signed value. An
// id with leading zeros passes here but matches no line later, because lines are compared with
// std::to_string of their ID.
CommandDeclaration::ValueCheck idCheck() {
    return [](const std::string& option, const std::string& id) -> std::string {
        if (id.empty() || id.size() > 18 ||
            id.find_first_not_of("0123456789") != std::string::npos) {
            // The message points the user to the first column of recurring list.
            return option + " este numarul afisat primul de recurring list, nu \"" + id + "\"";
        }
        return {};
    };
}

}  // namespace

std::vector<CommandDeclaration> RecurringCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"recurring", "list"},
                          "facturile recurente: ID, Nr., client, serie, moneda, ziua, intervalul, "
                          "prima si ultima zi, ultima data emisa, urmatoarea si da/nu pentru "
                          "trimis prin e-mail");
    // list, without --json, prints the window's columns; with --json it prints an array of objects
    // that also hold each invoice's lines.
    commands.back().onCompany().json("scrie un tablou de obiecte dupa coloane, cu liniile lor");
    commands.emplace_back(std::vector<std::string>{"recurring", "add"},
                          "face o factura recurenta din factura SERIE NR (clientul, liniile, "
                          "moneda, observatiile si zilele de scadenta ei); afiseaza ID-ul ei");
    // add needs the source invoice's series and number and the day; --start and --end are checked
    // as ISO dates here, so add can dereference their conversion.
    commands.back()
        .onCompany()
        .optional("--from-type", "TIP", "tipul facturii (implicit Factura)")
        .required("--series", "SERIE", "seria facturii")
        .required("--number", "NR", "numarul facturii")
        .required("--day", "ZI", "ziua lunii in care se emite (ultima zi a unei luni mai scurte)")
        .optional("--every", "LUNI", "din cate in cate luni (implicit 1)")
        .optional("--start", "DATA", "prima zi (AAAA-LL-ZZ, implicit azi)",
                  CommandDeclaration::isoDate())
        .optional("--end", "DATA", "ultima zi (AAAA-LL-ZZ)", CommandDeclaration::isoDate())
        .optional("--in-series", "SERIE", "seria facturilor emise (implicit a facturii)")
        .flag("--mail", "trimite fiecare factura emisa clientului prin e-mail");
    commands.emplace_back(std::vector<std::string>{"recurring", "modify"},
                          "schimba o factura recurenta ca fereastra: ce nu se da ramane; alta "
                          "factura SERIE NR ii inlocuieste clientul si liniile; lunile facturate "
                          "deja nu se mai factureaza");
    // modify requires --id. The pairs --series/--number must come together, while --end/--no-end
    // and --mail/--no-mail exclude each other, so modify never sees both sides of a pair.
    commands.back()
        .onCompany()
        .required("--id", "ID", "numarul pe care recurring list il afiseaza primul", idCheck())
        .optional("--series", "SERIE", "seria facturii dupa care se face")
        .optional("--number", "NR", "numarul facturii dupa care se face")
        .together({"--series", "--number"})
        .optional("--day", "ZI", "ziua lunii in care se emite")
        .optional("--every", "LUNI", "din cate in cate luni")
        .optional("--start", "DATA", "prima zi (AAAA-LL-ZZ)", CommandDeclaration::isoDate())
        .optional("--end", "DATA", "ultima zi (AAAA-LL-ZZ)", CommandDeclaration::isoDate())
        .flag("--no-end", "fara ultima zi")
        .oneAtATime({"--end", "--no-end"})
        .optional("--in-series", "SERIE", "seria facturilor emise")
        .flag("--mail", "trimite fiecare factura emisa prin e-mail")
        .flag("--no-mail", "nu le trimite prin e-mail")
        .oneAtATime({"--mail", "--no-mail"});
    commands.emplace_back(std::vector<std::string>{"recurring", "remove"},
                          "sterge o factura recurenta; facturile emise de ea raman");
    // --yes is declared required, so remove never asks for confirmation.
    commands.back()
        .onCompany()
        .required("--id", "ID", "numarul pe care recurring list il afiseaza primul", idCheck())
        .option({.name = "--yes", .help = "confirma stergerea", .required = true});
    commands.emplace_back(std::vector<std::string>{"recurring", "run"},
                          "emite fiecare factura recurenta ajunsa la zi, o singura data, ca la "
                          "pornirea programului; afiseaza tipul, seria, numarul, ID-ul facturii "
                          "recurente, data la care era de emis si da/nu pentru trimis");
    // run's --yes answers the question that lists the invoices about to be issued.
    commands.back().onCompany().yes("raspunde Da la intrebarea care le enumera");
    return commands;
}

// words()[1] is the verb after "recurring". Each verb reads only its own options: add has no id,
// remove stops after the id, and series, number, --no-end and --no-mail belong to modify. add's
// series and number reach add as separate arguments.
RecurringCommand::Options RecurringCommand::optionsOf(const CommandArguments& arguments) {
    Options options;
    const std::string& verb = arguments.words()[1];
    if (verb != "add") options.id = arguments.value("--id");
    if (verb == "remove") return options;
    if (verb == "add") options.fromType = arguments.value("--from-type");
    if (verb == "modify") {
        options.series = arguments.value("--series");
        options.number = arguments.value("--number");
        options.noEnd = arguments.has("--no-end");
        options.noMail = arguments.has("--no-mail");
    }
    // Options shared by add and modify; an absent option stays empty and leaves its field
    // unchanged in modify.
    options.day = arguments.value("--day");
    options.every = arguments.value("--every");
    options.start = arguments.value("--start");
    options.end = arguments.value("--end");
    options.inSeries = arguments.value("--in-series");
    options.mail = arguments.has("--mail");
    return options;
}

RecurringCommand::RecurringCommand(Database& db, Prompter& prompter, const Clock& clock,
                                   std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), clock_(clock), out_(out), err_(err) {}

// Every refusal is printed with the same prefix and returns kRefused.
int RecurringCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

int RecurringCommand::list(bool json) {
    if (!json) {
        // The text form goes through the window model, so its cells and order are the window's,
        // with the ID first.
        FacturiRecurenteModel model(db_, prompter_, clock_);
        model.Deschide();
        for (const FacturiRecurenteModel::Line& line : model.lines()) {
            out_ << line.ID;
            for (const std::string& cell : line.cells) out_ << '\t' << cell;
            out_ << '\n';
        }
        return CliApplication::kDone;
    }
    Json list = Json::array();
    // The JSON form reads the store directly and adds the next issue date the schedule computes;
    // with no next date, Urmatoarea is an empty string.
    for (const RecurringInvoiceRow& row : RecurringStore(db_).all()) {
        Json lines = Json::array();
        for (const RecurringLineRow& line : row.lines) {
            lines.push_back({{"ProdusDenumire", line.ProdusDenumire},
                             {"ProdusUM", line.ProdusUM},
                             {"ProdusCantitate", line.ProdusCantitate},
                             {"ProdusPretUnitar", line.ProdusPretUnitar},
                             {"ProdusPretUnitarIncExcTVA", line.ProdusPretUnitarIncExcTVA},
                             {"ProdusCotaTVA", line.ProdusCotaTVA}});
        }
        const auto next = RecurringSchedule::nextOf(row);
        list.push_back({{"ID", row.ID},
                        {"SerieDocument", row.SerieDocument},
                        {"ClientNume", row.client.ClientNume},
                        {"Moneda", row.Moneda},
                        {"ZiuaLunii", row.ZiuaLunii},
                        {"IntervalLuni", row.IntervalLuni},
                        {"DataInceput", row.DataInceput},
                        {"DataSfarsit", row.DataSfarsit},
                        {"EmisPanaLa", row.EmisPanaLa},
                        {"Urmatoarea", next ? LocalDate::iso(*next) : std::string()},
                        {"TrimiteEmail", row.TrimiteEmail},
                        {"SursaDocumentID", row.SursaDocumentID},
                        {"lines", lines}});
    }
    out_ << list.dump(2) << '\n';
    return CliApplication::kDone;
}

int RecurringCommand::add(const std::string& series, const std::string& number,
                          const Options& options) {
    FacturiRecurenteModel model(db_, prompter_, clock_);
    // Deschide must come first: it loads the list and the fields that Adauga fills.
    model.Deschide();
    FacturiRecurenteModel::Fields& fields = model.fields();
    // --day is required for add, so the dereference always has a value; DataInceput keeps the
    // model's default when --start is absent.
    fields.ZiuaLunii = *options.day;
    if (options.every) fields.IntervalLuni = *options.every;
    if (options.start) fields.DataInceput = *DateArgument::iso(*options.start);
    if (options.end) fields.DataSfarsit = DateArgument::iso(*options.end);
    if (options.inSeries) fields.SerieEmitere = *options.inSeries;
    fields.TrimiteEmail = options.mail;
    // --from-type defaults to "Factura". Adauga returning false gives kRefused with no message of
    // its own here.
    if (!model.Adauga({options.fromType.value_or("Factura"), series, number})) {
        return CliApplication::kRefused;
    }
    // The ID printed is that of the last line of the model's list after Adauga.
    out_ << model.lines().back().ID << '\n';
    return CliApplication::kDone;
}

int RecurringCommand::modify(const Options& options) {
    FacturiRecurenteModel model(db_, prompter_, clock_);
    model.Deschide();
    const auto& lines = model.lines();
    // The line is found by comparing its ID, as decimal text, with --id; alege then loads that
    // line into the fields.
    const auto found = std::find_if(lines.begin(), lines.end(), [&options](const auto& line) {
        return std::to_string(line.ID) == options.id;
    });
    // A missing ID and an alege that declines both give the same refusal.
    if (found == lines.end() || !model.alege(static_cast<std::size_t>(found - lines.begin()))) {
        return refused("nu exista factura recurenta cu ID-ul " + options.id.value_or(""));
    }
    FacturiRecurenteModel::Fields& fields = model.fields();
    // Only the options given overwrite fields; everything else keeps the loaded value, as the
    // window does.
    if (options.series) fields.SerieFactura = *options.series;
    if (options.number) fields.NumarFactura = *options.number;
    if (options.day) fields.ZiuaLunii = *options.day;
    if (options.every) fields.IntervalLuni = *options.every;
    if (options.start) fields.DataInceput = *DateArgument::iso(*options.start);
    if (options.end) fields.DataSfarsit = DateArgument::iso(*options.end);
    // --no-end clears the last day, which the declaration lets stand for an open-ended schedule.
    if (options.noEnd) fields.DataSfarsit.reset();
    if (options.inSeries) fields.SerieEmitere = *options.inSeries;
    // --mail sets e-mailing on and --no-mail sets it off; with neither, it keeps its stored value.
    if (options.mail) fields.TrimiteEmail = true;
    if (options.noMail) fields.TrimiteEmail = false;
    return model.Modifica() ? CliApplication::kDone : CliApplication::kRefused;
}

int RecurringCommand::remove(const std::string& id) {
    FacturiRecurenteModel model(db_, prompter_, clock_);
    model.Deschide();
    const auto& lines = model.lines();
    // Found the same way as in modify, but Sterge takes the index directly, with no alege first.
    const auto found = std::find_if(lines.begin(), lines.end(), [&id](const auto& line) {
        return std::to_string(line.ID) == id;
    });
    if (found == lines.end()) return refused("nu exista factura recurenta cu ID-ul " + id);
    return model.Sterge(static_cast<std::size_t>(found - lines.begin())) ? CliApplication::kDone
                                                                         : CliApplication::kRefused;
}

int RecurringCommand::run(const ProgramSettings& settings,
                          const std::filesystem::path& companySettings,
                          const DocumentPdf::Place& place) {
    // The currency editor, the active mail account and the PDF writer are built here and shared by
    // every invoice this run issues.
    EditorCurrency currency(db_, prompter_, settings, companySettings, clock_);
    MailAccountModel account(db_, settings, prompter_,
                             SmtpClient(SmtpClient::Limits{}, settings.mailTrustedCertificates()),
                             PublicAddress(settings.publicAddressUrl(), HttpClient()));
    DocumentPdf pdf(db_, prompter_, clock_, place);
    RecurringMail mail(db_, account, pdf, settings, prompter_, place.home);
    // RecurringRun issues the invoices and calls this callback with each issued document's key;
    // RecurringMail decides whether to send it and how.
    RecurringRun recurring(db_, clock_, prompter_, currency.model(),
                           [&mail](const DocumentStore::Key& key) { return mail.send(key); });
    // Nothing due is not an error: the message goes to stderr and the exit is kDone.
    if (recurring.due().empty()) {
        err_ << "quorint-cli: nu este de emis nicio factura recurenta\n";
        return CliApplication::kDone;
    }
    // Emite may stop partway. The invoices already issued are still printed, and an incomplete run
    // exits with kRefused.
    const bool complete = recurring.Emite();
    for (const RecurringRun::Issued& issued : recurring.issued()) {
        // One tab-separated line per issued invoice: type, series, number, the recurring invoice's
        // ID, the date it was due, and da or nu for mailed.
        out_ << issued.stored.TipDocument << '\t' << issued.stored.SerieDocument << '\t'
             << issued.stored.NumarDocument << '\t' << issued.id << '\t'
             << LocalDate::iso(issued.date) << '\t' << (issued.mailed ? "da" : "nu") << '\n';
    }
    return complete ? CliApplication::kDone : CliApplication::kRefused;
}

}  // namespace quorint

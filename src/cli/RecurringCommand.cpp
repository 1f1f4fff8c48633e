#include "cli/RecurringCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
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

constexpr std::array<std::string_view, 2> kSharedValueOptions{"--home", "--company"};

// A date written YYYY-MM-DD and nothing else.
std::optional<std::chrono::year_month_day> isoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [text](std::size_t from, std::size_t length) -> std::optional<unsigned> {
        unsigned value = 0;
        const char* first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + length, value);
        if (error != std::errc() || end != first + length) return std::nullopt;
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(*month), std::chrono::day(*day)};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<std::string>* valueOption(RecurringCommand::Options& options, std::string_view name) {
    if (name == "--from-type") return &options.fromType;
    if (name == "--day") return &options.day;
    if (name == "--every") return &options.every;
    if (name == "--start") return &options.start;
    if (name == "--end") return &options.end;
    if (name == "--in-series") return &options.inSeries;
    if (name == "--id") return &options.id;
    return nullptr;
}

}  // namespace

bool RecurringCommand::isRecurring(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) return arg == "recurring";
        const bool takesValue = std::find(kSharedValueOptions.begin(), kSharedValueOptions.end(),
                                          arg) != kSharedValueOptions.end();
        if (takesValue) ++i;
    }
    return false;
}

std::string RecurringCommand::take(std::vector<std::string>& args, Options& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.erase(eq);
        }
        if (arg == "--mail") {
            if (value) return "option --mail takes no value";
            options.mail = true;
            continue;
        }
        std::optional<std::string>* target = valueOption(options, arg);
        if (target == nullptr) {
            rest.push_back(args[i]);
            continue;
        }
        if (target->has_value()) return "option " + arg + " given twice";
        if (!value) {
            if (i + 1 >= args.size()) return "option " + arg + " needs a value";
            value = args[++i];
        }
        *target = *value;
    }
    for (const auto& [name, date] :
         {std::pair{"--start", &options.start}, std::pair{"--end", &options.end}}) {
        if (*date && !isoDate(**date)) {
            return std::string(name) + " is a date YYYY-MM-DD, not \"" + **date + "\"";
        }
    }
    if (options.id && (options.id->empty() || options.id->size() > 18 ||
                       options.id->find_first_not_of("0123456789") != std::string::npos)) {
        return "--id is the number recurring list shows first, not \"" + *options.id + "\"";
    }
    args = std::move(rest);
    return {};
}

std::string RecurringCommand::check(const std::vector<std::string>& words, const Options& options,
                                    bool series, bool number, bool yes, bool json) {
    if (words.size() != 2) return "recurring takes list, add, remove or run";
    const std::string& verb = words[1];
    const bool addOptions = options.fromType || options.day || options.every || options.start ||
                            options.end || options.inSeries || options.mail;
    if (verb == "list") {
        if (addOptions || options.id || series || number || yes) {
            return "recurring list takes only --json";
        }
        return {};
    }
    if (verb == "add") {
        if (!series || !number || !options.day) {
            return "recurring add needs --series, --number and --day";
        }
        if (options.id || yes || json) return "recurring add takes no --id, --yes or --json";
        return {};
    }
    if (verb == "remove") {
        if (!options.id) return "recurring remove needs --id";
        if (!yes) return "recurring remove needs --yes to confirm";
        if (addOptions || series || number || json)
            return "recurring remove takes only --id and --yes";
        return {};
    }
    if (verb == "run") {
        if (addOptions || options.id || series || number || json) {
            return "recurring run takes only --yes";
        }
        return {};
    }
    return "recurring takes list, add, remove or run";
}

RecurringCommand::RecurringCommand(Database& db, Prompter& prompter, const Clock& clock,
                                   std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), clock_(clock), out_(out), err_(err) {}

int RecurringCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

int RecurringCommand::list(bool json) {
    if (!json) {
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
    model.Deschide();
    FacturiRecurenteModel::Fields& fields = model.fields();
    fields.ZiuaLunii = *options.day;
    if (options.every) fields.IntervalLuni = *options.every;
    if (options.start) fields.DataInceput = *isoDate(*options.start);
    if (options.end) fields.DataSfarsit = isoDate(*options.end);
    if (options.inSeries) fields.SerieEmitere = *options.inSeries;
    fields.TrimiteEmail = options.mail;
    if (!model.Adauga({options.fromType.value_or("Factura"), series, number})) {
        return CliApplication::kRefused;
    }
    out_ << model.lines().back().ID << '\n';
    return CliApplication::kDone;
}

int RecurringCommand::remove(const std::string& id) {
    FacturiRecurenteModel model(db_, prompter_, clock_);
    model.Deschide();
    const auto& lines = model.lines();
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
    EditorCurrency currency(db_, prompter_, settings, companySettings, clock_);
    MailAccountModel account(db_, settings, prompter_,
                             SmtpClient(SmtpClient::Limits{}, settings.mailTrustedCertificates()),
                             PublicAddress(settings.publicAddressUrl(), HttpClient()));
    DocumentPdf pdf(db_, prompter_, clock_, place);
    RecurringMail mail(db_, account, pdf, settings, prompter_, place.home);
    RecurringRun recurring(db_, clock_, prompter_, currency.model(),
                           [&mail](const DocumentStore::Key& key) { return mail.send(key); });
    if (recurring.due().empty()) {
        err_ << "quorint-cli: nu este de emis nicio factura recurenta\n";
        return CliApplication::kDone;
    }
    const bool complete = recurring.Emite();
    for (const RecurringRun::Issued& issued : recurring.issued()) {
        out_ << issued.stored.TipDocument << '\t' << issued.stored.SerieDocument << '\t'
             << issued.stored.NumarDocument << '\t' << issued.id << '\t'
             << LocalDate::iso(issued.date) << '\t' << (issued.mailed ? "da" : "nu") << '\n';
    }
    return complete ? CliApplication::kDone : CliApplication::kRefused;
}

}  // namespace quorint

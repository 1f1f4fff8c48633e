#include "cli/ListCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "cli/CliApplication.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/platform/ListSeparator.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"
#include "core/reports/SortKey.h"
#include "core/reports/csv/CsvExport.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/csv/ListModelRows.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 3> kSharedValueOptions{"--home", "--company", "--type"};

std::optional<std::string>* valueOption(ListCommand::Options& options, std::string_view name) {
    if (name == "--currency") return &options.currency;
    if (name == "--state") return &options.state;
    if (name == "--paid") return &options.paid;
    if (name == "--from") return &options.from;
    if (name == "--to") return &options.to;
    if (name == "--search") return &options.search;
    if (name == "--sort") return &options.sort;
    return nullptr;
}

// A date as the pickers give it, from dd.MM.yyyy or yyyy-MM-dd; empty for any other text.
std::string isoDay(const std::string& text) {
    const std::string key = SortKey::date(text);
    if (key.empty()) return key;
    return key.substr(0, 4) + "-" + key.substr(4, 2) + "-" + key.substr(6, 2);
}

// A JSON text dumped on its own, shifted right by `by` blanks to sit inside a larger one.
std::string indented(const std::string& dumped, std::size_t by) {
    std::string shifted;
    shifted.reserve(dumped.size());
    for (const char c : dumped) {
        shifted += c;
        if (c == '\n') shifted.append(by, ' ');
    }
    return shifted;
}

std::string flat(std::string cell) {
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell;
}

}  // namespace

bool ListCommand::isList(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) return arg == "list";
        const bool takesValue = std::find(kSharedValueOptions.begin(), kSharedValueOptions.end(),
                                          arg) != kSharedValueOptions.end();
        if (takesValue) ++i;
    }
    return false;
}

std::string ListCommand::take(std::vector<std::string>& args, Options& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--due") {
            options.due = true;
            continue;
        }
        if (arg == "--csv") {
            if (options.csv) return "option --csv given twice";
            // The file is optional: without one, or with "-", the rows go to standard output.
            const bool named = i + 1 < args.size() && !args[i + 1].starts_with("--");
            options.csv = named ? args[++i] : std::string("-");
            continue;
        }
        if (arg == "--type") {
            if (i + 1 >= args.size()) return "option --type needs a value";
            if (options.type) return "option --type given twice";
            options.type = args[++i];
            continue;
        }
        std::optional<std::string>* target = valueOption(options, arg);
        if (target == nullptr) {
            rest.push_back(arg);
            continue;
        }
        if (target->has_value()) return "option " + arg + " given twice";
        if (i + 1 >= args.size()) return "option " + arg + " needs a value";
        *target = args[++i];
    }
    if (options.state && *options.state != "toate" && *options.state != "anulate" &&
        *options.state != "neanulate") {
        return "--state is toate, anulate or neanulate";
    }
    if (options.paid && *options.paid != "toate" && *options.paid != "achitate" &&
        *options.paid != "rest") {
        return "--paid is toate, achitate or rest";
    }
    if (options.currency && *options.currency != "RON" && *options.currency != "EUR" &&
        *options.currency != "USD") {
        return "--currency is RON, EUR or USD";
    }
    if (options.from.has_value() != options.to.has_value()) return "--from and --to go together";
    if (options.from && (isoDay(*options.from).empty() || isoDay(*options.to).empty())) {
        return "--from and --to are dates, dd.MM.yyyy or yyyy-MM-dd";
    }
    if (options.due && !options.from) return "--due needs --from and --to";
    if (options.csv && std::find(rest.begin(), rest.end(), "--json") != rest.end()) {
        return "--csv and --json go one at a time";
    }
    args = std::move(rest);
    return {};
}

std::string ListCommand::check(const std::vector<std::string>& words) {
    if (words.size() != 2 || (words[1] != "documents" && words[1] != "collections")) {
        return "list is followed by documents or collections";
    }
    return {};
}

ListCommand::ListCommand(Database& db, std::ostream& out, std::ostream& err)
    : db_(db), out_(out), err_(err) {}

int ListCommand::run(const std::string& what, const Options& options, bool json) {
    const bool documents = what == "documents";
    if (!documents && options.paid) {
        err_ << "quorint-cli: collections have no --paid\n";
        return CliApplication::kUsage;
    }
    ListFilter filter;
    filter.currency = options.currency.value_or("");
    const std::string paid = options.paid.value_or("toate");
    filter.paid = paid == "achitate" ? ListFilter::Paid::AchitateIntegral
                  : paid == "rest"   ? ListFilter::Paid::CuRestDePlata
                                     : ListFilter::Paid::Toate;
    const std::string state = options.state.value_or("toate");
    filter.cancelled = state == "anulate"     ? ListFilter::Cancelled::Anulate
                       : state == "neanulate" ? ListFilter::Cancelled::Neanulate
                                              : ListFilter::Cancelled::Toate;
    if (options.from) {
        filter.period = options.due ? ListFilter::Period::Due : ListFilter::Period::Issued;
        filter.from = isoDay(*options.from);
        filter.to = isoDay(*options.to);
    }
    filter.search = options.search.value_or("");
    ListQuery query;
    if (documents) {
        const std::string type = options.type.value_or("Factura");
        query = ListWindows::reportsDocuments(type, type != "Factura", filter.paid, options.due);
    } else {
        filter.collectionKind = options.type.value_or("");
        query = ListWindows::reportsCollections();
    }
    // The rows are streamed from one ordered query as they are read, so a list of any length
    // holds no more memory than one row: the list is sorted, never refreshed.
    ListModel list(db_, query, filter);
    if (options.sort) {
        const std::string& sort = *options.sort;
        const bool descending = sort.ends_with(":desc");
        const std::string header = descending ? sort.substr(0, sort.size() - 5) : sort;
        const auto& columns = list.columns();
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const ListColumn& c) {
            return !c.header.empty() && c.header == header;
        });
        if (found == columns.end()) {
            err_ << "quorint-cli: the list has no column \"" << header << "\"\n";
            return CliApplication::kUsage;
        }
        // A click sorts descending, the next one ascending.
        const auto position = static_cast<std::size_t>(found - columns.begin());
        list.Sorteaza_Coloana(position);
        if (!descending) list.Sorteaza_Coloana(position);
    }
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < list.columns().size(); ++i) {
        if (!list.columns()[i].header.empty()) named.push_back(i);
    }
    try {
        if (options.csv) return writeCsv(list, documents, *options.csv);
        if (json) {
            writeJson(list, documents, named);
        } else {
            writeTable(list, named);
        }
    } catch (const std::runtime_error& error) {
        err_ << "quorint-cli: the list could not be read: " << error.what() << "\n";
        return CliApplication::kRefused;
    }
    return CliApplication::kDone;
}

void ListCommand::writeTable(ListModel& list, const std::vector<std::size_t>& named) {
    for (std::size_t n = 0; n < named.size(); ++n) {
        out_ << (n == 0 ? "" : "\t") << list.columns()[named[n]].header;
    }
    out_ << '\n';
    list.forEachRow([&](const ListModel::Row& row) {
        if (row.kind == ListModel::Row::Kind::Blank) return;
        for (std::size_t n = 0; n < named.size(); ++n) {
            out_ << (n == 0 ? "" : "\t") << flat(row.cells[named[n]]);
        }
        out_ << '\n';
    });
}

void ListCommand::writeJson(ListModel& list, bool documents,
                            const std::vector<std::size_t>& named) {
    // Written as one JSON document indented by two, the keys of each object in order, as
    // nlohmann's dump(2) writes a whole answer; each row is written as soon as it is read.
    out_ << "{\n  \"rows\": [";
    bool first = true;
    // A totals row per currency, each naming its currency even where the list leaves the cell
    // empty; "total" is the one row of a list in one currency, as it always was, and null for a
    // list of several, whose amounts have no one total.
    Json totals = Json::array();
    Json total = nullptr;
    const std::optional<std::size_t> currency = list.query().currency;
    SpvInvoiceStore spv(db_);
    list.forEachRow([&](const ListModel::Row& row) {
        if (row.kind == ListModel::Row::Kind::Blank) return;
        Json object = Json::object();
        for (const std::size_t i : named) object[list.columns()[i].header] = row.cells[i];
        if (row.kind == ListModel::Row::Kind::Data) {
            // What became of the invoice in the e-Factura online system.
            if (documents) {
                object["eFactura"] = spv.stareOf(row.id).value_or(SpvService::kNotSent);
            }
            out_ << (first ? "\n    " : ",\n    ") << indented(object.dump(2), 4);
            first = false;
            return;
        }
        total = object;
        if (currency) object[list.columns()[*currency].header] = row.currency;
        totals.push_back(std::move(object));
    });
    if (totals.size() > 1) total = nullptr;
    out_ << (first ? "]" : "\n  ]") << ",\n  \"total\": " << indented(total.dump(2), 2)
         << ",\n  \"totals\": " << indented(totals.dump(2), 2) << "\n}\n";
}

int ListCommand::writeCsv(ListModel& list, bool documents, const std::string& target) {
    const ListModelRows shown(list);
    const auto write = documents ? CsvExport::Export_Listview1 : CsvExport::Export_Listview2;
    const char separator = ListSeparator::regional();
    if (target == "-") {
        write(shown, out_, separator, {});
        return CliApplication::kDone;
    }
    if (!CsvExportFile::writeWhole(
            target, [&](std::ostream& file) { write(shown, file, separator, {}); })) {
        err_ << "quorint-cli: " << target << " could not be written\n";
        return CliApplication::kRefused;
    }
    out_ << target << '\n';
    return CliApplication::kDone;
}

}  // namespace quorint

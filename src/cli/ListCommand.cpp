/*
 * Runs "list documents" and "list collections": declarations builds both from one loop, optionsOf
 * reads the script's options, and run maps them onto a ListFilter and ListQuery, opens a
 * ListModel, applies the requested column sort, then hands the model to exactly one writer. The
 * table and JSON writers share the `named` indices, the columns with a header, so both carry the
 * same cells; the CSV writer exports through ListModelRows as the window does. Rows are read only
 * while a writer walks the model, so read errors surface inside run's try block.
 */
#include "cli/ListCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "cli/CliApplication.h"
#include "cli/CommandArguments.h"
#include "cli/DateArgument.h"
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

// A JSON text dumped on its own, shifted right by `by` blanks to sit inside a larger one.
std::string indented(const std::string& dumped, std::size_t by) {
    // Blanks are inserted only after each newline, so the first line stays where the caller
    // already placed it; "{\n  \"a\": 1\n}" shifted by 4 becomes "{\n      \"a\": 1\n    }".
    std::string shifted;
    shifted.reserve(dumped.size());
    for (const char c : dumped) {
        shifted += c;
        if (c == '\n') shifted.append(by, ' ');
    }
    return shifted;
}

std::string flat(std::string cell) {
    // A tab or line break inside a cell would split a row or shift its columns in the
    // tab-separated output, so each becomes a blank.
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell;
}

}  // namespace

std::vector<CommandDeclaration> ListCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    // The two commands share every option except --paid and --due, which only documents get.
    for (const bool documents : {true, false}) {
        commands.emplace_back(
            std::vector<std::string>{"list", documents ? "documents" : "collections"},
            documents ? "lista de documente a ferestrei de rapoarte, filtrata si sortata ca "
                        "acolo: un rand de capete de coloana, un rand pe document, totalurile "
                        "la sfarsit"
                      : "lista de incasari a ferestrei de rapoarte, la fel; cautarea gaseste "
                        "si facturile platite");
        CommandDeclaration& command = commands.back();
        command.onCompany()
            .optional("--type", documents ? "TIP" : "FEL",
                      documents ? "Factura (implicit, toate facturile), \"Factura storno\", "
                                  "\"Factura avans\", Proforma sau Aviz"
                                : "felul incasarii (Chitanta, CEC...)")
            .optional("--currency", "RON|EUR|USD", "doar documentele acestei monede",
                      CommandDeclaration::oneOf({"RON", "EUR", "USD"}))
            .optional("--state", "toate|anulate|neanulate", "dupa anulare",
                      CommandDeclaration::oneOf({"toate", "anulate", "neanulate"}));
        if (documents) {
            command.optional("--paid", "toate|achitate|rest", "dupa plata",
                             CommandDeclaration::oneOf({"toate", "achitate", "rest"}));
        }
        // --from and --to must come together, which lets run read *options.to whenever --from is
        // set.
        command
            .optional("--from", "DATA", "inceputul perioadei (zz.ll.aaaa sau aaaa-ll-zz)",
                      CommandDeclaration::day())
            .optional("--to", "DATA", "sfarsitul perioadei", CommandDeclaration::day())
            .together({"--from", "--to"});
        if (documents) {
            // --due only changes which dates the period applies to, so it is refused without a
            // period.
            command.flag("--due", "perioada este a scadentelor, nu a emiterii")
                .check([](const CommandArguments& arguments) -> std::string {
                    if (arguments.has("--due") && !arguments.has("--from")) {
                        return "--due cere --from si --to";
                    }
                    return {};
                });
        }
        command.optional("--search", "TEXT", "cauta in numele clientului si in serie si numar")
            .optional("--sort", "COLOANA[:desc]", "sorteaza dupa capul unei coloane")
            .option({.name = "--csv",
                     .value = "FISIER",
                     .help = "exportul CSV al ferestrei, in FISIER sau la iesirea standard",
                     .valueOptional = true})
            .json("scrie {\"rows\", \"total\", \"totals\"} dupa capetele de coloana")
            .oneAtATime({"--csv", "--json"});
    }
    return commands;
}

ListCommand::Options ListCommand::optionsOf(const CommandArguments& arguments) {
    // The second word is "documents" or "collections", the only two commands declared above.
    const bool documents = arguments.words()[1] == "documents";
    Options options;
    options.type = arguments.value("--type");
    options.currency = arguments.value("--currency");
    options.state = arguments.value("--state");
    if (documents) {
        // For collections these stay at their defaults: no --paid value and due false.
        options.paid = arguments.value("--paid");
        options.due = arguments.has("--due");
    }
    options.from = arguments.value("--from");
    options.to = arguments.value("--to");
    options.search = arguments.value("--search");
    options.sort = arguments.value("--sort");
    // Without a file, or with "-", the rows go to the standard output.
    options.csv = arguments.value("--csv");
    // A bare --csv yields an empty value, which becomes "-" for standard output.
    if (options.csv && options.csv->empty()) options.csv = "-";
    return options;
}

ListCommand::ListCommand(Database& db, std::ostream& out, std::ostream& err)
    : db_(db), out_(out), err_(err) {}

int ListCommand::run(const std::string& what, const Options& options, bool json) {
    const bool documents = what == "documents";
    ListFilter filter;
    filter.currency = options.currency.value_or("");
    // An absent option takes the window's "all" choice, "toate", for payment and for cancellation.
    const std::string paid = options.paid.value_or("toate");
    filter.paid = paid == "achitate" ? ListFilter::Paid::AchitateIntegral
                  : paid == "rest"   ? ListFilter::Paid::CuRestDePlata
                                     : ListFilter::Paid::Toate;
    const std::string state = options.state.value_or("toate");
    filter.cancelled = state == "anulate"     ? ListFilter::Cancelled::Anulate
                       : state == "neanulate" ? ListFilter::Cancelled::Neanulate
                                              : ListFilter::Cancelled::Toate;
    // The period kind is set only when a period is given; otherwise the filter keeps its own
    // default.
    if (options.from) {
        filter.period = options.due ? ListFilter::Period::Due : ListFilter::Period::Issued;
        filter.from = DateArgument::isoDay(*options.from);
        filter.to = DateArgument::isoDay(*options.to);
    }
    filter.search = options.search.value_or("");
    ListQuery query;
    if (documents) {
        const std::string type = options.type.value_or("Factura");
        // Documents default to the Factura type.
        query = ListWindows::reportsDocuments(type, type != "Factura", filter.paid, options.due);
    } else {
        // For collections --type filters by the kind of collection instead of choosing the query.
        filter.collectionKind = options.type.value_or("");
        query = ListWindows::reportsCollections();
    }
    // The rows are streamed from one ordered query as they are read, so a list of any length
    // holds no more memory than one row: the list is sorted, never refreshed.
    ListModel list(db_, query, filter);
    if (options.sort) {
        const std::string& sort = *options.sort;
        // ":desc" is five characters, so "Total:desc" gives the header "Total" and one click,
        // while "Total" alone gets two clicks and sorts ascending. Columns without a header are
        // never matched.
        const bool descending = sort.ends_with(":desc");
        const std::string header = descending ? sort.substr(0, sort.size() - 5) : sort;
        const auto& columns = list.columns();
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const ListColumn& c) {
            return !c.header.empty() && c.header == header;
        });
        if (found == columns.end()) {
            err_ << "quorint-cli: lista nu are coloana \"" << header << "\"\n";
            return CliApplication::kUsage;
        }
        // A click sorts descending, the next one ascending.
        const auto position = static_cast<std::size_t>(found - columns.begin());
        list.Sorteaza_Coloana(position);
        if (!descending) list.Sorteaza_Coloana(position);
    }
    // Columns with an empty header are left out of both the table and the JSON.
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < list.columns().size(); ++i) {
        if (!list.columns()[i].header.empty()) named.push_back(i);
    }
    try {
        // writeCsv returns its own code; a read error while it walks the rows still reaches the
        // catch below.
        if (options.csv) return writeCsv(list, documents, *options.csv);
        if (json) {
            writeJson(list, documents, named);
        } else {
            writeTable(list, named);
        }
    } catch (const std::runtime_error& error) {
        err_ << "quorint-cli: lista nu a putut fi citita: " << error.what() << "\n";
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
        // Blank rows carry no cells and are skipped, so no empty line is printed for them.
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
    // Decides the separator before each row and, at the end, whether the array closes on the same
    // line: a list without rows prints "rows": [].
    bool first = true;
    // A totals row per currency, each naming its currency even where the list leaves the cell
    // empty; "total" is the one row of a list in one currency, as it always was, and null for a
    // list of several, whose amounts have no one total.
    Json totals = Json::array();
    Json total = nullptr;
    const std::optional<std::size_t> currency = list.query().currency;
    // The e-Factura state of each data row is looked up through this one store.
    SpvInvoiceStore spv(db_);
    list.forEachRow([&](const ListModel::Row& row) {
        if (row.kind == ListModel::Row::Kind::Blank) return;
        Json object = Json::object();
        for (const std::size_t i : named) object[list.columns()[i].header] = row.cells[i];
        if (row.kind == ListModel::Row::Kind::Data) {
            // What became of the invoice in the e-Factura online system.
            if (documents) {
                // A document with no stored state gets SpvService::kNotSent.
                object["eFactura"] = spv.stareOf(row.id).value_or(SpvService::kNotSent);
            }
            out_ << (first ? "\n    " : ",\n    ") << indented(object.dump(2), 4);
            first = false;
            return;
        }
        // The totals row is copied into total before its currency cell is filled, so "total" holds
        // the cells as the list shows them while each "totals" entry also names its currency.
        total = object;
        if (currency) object[list.columns()[*currency].header] = row.currency;
        totals.push_back(std::move(object));
    });
    // A list with RON and EUR totals rows ends with total null and two entries in totals; with one
    // totals row, total is that row; with none, total stays null and totals is [].
    if (totals.size() > 1) total = nullptr;
    out_ << (first ? "]" : "\n  ]") << ",\n  \"total\": " << indented(total.dump(2), 2)
         << ",\n  \"totals\": " << indented(totals.dump(2), 2) << "\n}\n";
}

int ListCommand::writeCsv(ListModel& list, bool documents, const std::string& target) {
    const ListModelRows shown(list);
    // Documents and collections go through the window's two different export routines.
    const auto write = documents ? CsvExport::Export_Listview1 : CsvExport::Export_Listview2;
    const char separator = ListSeparator::regional();
    // With "-" no file is written and no path printed, since the rows themselves are the output.
    if (target == "-") {
        write(shown, out_, separator, {});
        return CliApplication::kDone;
    }
    // writeWhole reports failure by returning false; the path is printed only after success.
    if (!CsvExportFile::writeWhole(
            target, [&](std::ostream& file) { write(shown, file, separator, {}); })) {
        err_ << "quorint-cli: " << target << " nu a putut fi scris\n";
        return CliApplication::kRefused;
    }
    out_ << target << '\n';
    return CliApplication::kDone;
}

}  // namespace quorint

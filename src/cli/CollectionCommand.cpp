/*
 * Registers a collection described by JSON by driving the same models the collection windows use,
 * then lists stored collections and writes receipt PDFs. parse validates the JSON and fills a
 * Draft with column fields and an optional invoice list. create picks the date and a rate fetcher,
 * then follows one of two paths. The invoice path ticks invoices in SelIncasareModel and passes
 * the selection to IncasareModel. The other path fills an IncasareFaraFacturaModel. Both paths
 * print kind, series and number tab-separated on the output stream; refusals write a reason to the
 * error stream and return the refused exit code.
 */
#include "cli/CollectionCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
#include "cli/JsonFields.h"
#include "cli/JsonInput.h"
#include "core/collections/CollectionRates.h"
#include "core/collections/CollectionStore.h"
#include "core/collections/IncasareFaraFacturaModel.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/RateSources.h"
#include "core/output/files/ReceiptPdf.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// The only top-level keys parse accepts besides "invoices". Any other key is refused, and a key
// must appear here before its value reaches draft.fields.
constexpr std::array<std::string_view, 17> kColumns = {
    "TipIncasare",   "SerieChitanta",   "NumarDocument",  "DataIncasare", "Moneda",
    "CursValutar",   "ValoareIncasare", "Date_Factura",   "ClientNume",   "ClientSediu",
    "ClientJudet",   "ClientCodFiscal", "ClientNrRegCom", "ClientIban",   "ClientBanca",
    "ClientTelefon", "ClientEmail"};

// Returns an empty string on success, otherwise the first problem found. Each value must be text
// or a number, and only SerieDocument, NumarDocument and Suma are allowed. The series may be left
// out and stays empty, but the number and a valid numeric amount are required. For example,
// {"NumarDocument": "12", "Suma": "5"} yields series "", number "12", amount "5".
std::string parseInvoice(const Json& object, CollectionCommand::Draft::Invoice& invoice) {
    if (!object.is_object()) return "fiecare element din \"invoices\" trebuie sa fie un obiect";
    for (const auto& [key, value] : object.items()) {
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" trebuie sa fie un text sau un numar";
        if (key == "SerieDocument") {
            invoice.series = *text;
        } else if (key == "NumarDocument") {
            invoice.number = *text;
        } else if (key == "Suma") {
            if (std::string problem = JsonFields::numberProblem(key, *text); !problem.empty()) {
                return problem;
            }
            invoice.amount = *text;
        } else {
            return "cheie necunoscuta \"" + key + "\" intr-o factura";
        }
    }
    if (invoice.number.empty() || invoice.amount.empty()) {
        return "fiecare factura cere NumarDocument si Suma";
    }
    return {};
}

// The series of `draft`, or the one marked "activ" when it names none; false when it names
// one that does not exist.
bool chooseSeries(ReceiptSeries& series, const CollectionCommand::Draft& draft) {
    // When no SerieChitanta is given, the model's current choice is left as it is and counts as
    // success.
    if (!JsonFields::has(draft.fields, "SerieChitanta")) return true;
    const std::string wanted = JsonFields::of(draft.fields, "SerieChitanta");
    const auto& items = series.items();
    const auto found = std::find(items.begin(), items.end(), wanted);
    if (found == items.end()) return false;
    // The position in items() is passed as the index, which assumes choose() takes the same order
    // as items().
    series.choose(static_cast<int>(found - items.begin()));
    return true;
}

}  // namespace

// Keys are handled in the object's order, and the first problem ends the parse. In that case draft
// may already hold part of the input, so callers use it only when the returned text is empty.
// Checks that involve several fields run after the loop, once every key is known.
std::string CollectionCommand::parse(const std::string& json, Draft& draft) {
    Json root;
    try {
        root = JsonInput::parse(json);
    } catch (const Json::parse_error& e) {
        // e.byte is the position the JSON parser reports for the syntax error, which lets a script
        // locate it.
        return "incasarea nu este JSON valid (greseala la caracterul " + std::to_string(e.byte) +
               ")";
    } catch (const Json::exception&) {
        return "incasarea nu este JSON valid";
    }
    if (!root.is_object()) return "incasarea trebuie sa fie un obiect JSON";
    for (const auto& [key, value] : root.items()) {
        if (key == "invoices") {
            if (!value.is_array()) return "\"invoices\" trebuie sa fie un tablou";
            // The flag is set even for an empty array, so the check after the loop can refuse a
            // list that names no invoice.
            draft.againstInvoices = true;
            for (const auto& item : value) {
                Draft::Invoice invoice;
                if (auto problem = parseInvoice(item, invoice); !problem.empty()) return problem;
                // The window lists an invoice once; a second share would be typed over the
                // first instead of being added to it.
                const bool named = std::any_of(
                    draft.invoices.begin(), draft.invoices.end(), [&](const Draft::Invoice& seen) {
                        // Invoices are identified by series and number together. Two entries with
                        // the same pair are refused rather than summed. Different series with the
                        // same number are allowed.
                        return seen.series == invoice.series && seen.number == invoice.number;
                    });
                if (named) {
                    return "factura " + invoice.series + " " + invoice.number +
                           " este data de doua ori in \"invoices\"";
                }
                draft.invoices.push_back(std::move(invoice));
            }
            continue;
        }
        if (std::find(kColumns.begin(), kColumns.end(), key) == kColumns.end()) {
            return "cheie necunoscuta \"" + key + "\"";
        }
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" trebuie sa fie un text sau un numar";
        // Only these two columns are checked as numbers here; every other value is stored as its
        // text.
        if (key == "CursValutar" || key == "ValoareIncasare") {
            if (std::string problem = JsonFields::numberProblem(key, *text); !problem.empty()) {
                return problem;
            }
        }
        draft.fields.emplace_back(key, *text);
    }
    if (JsonFields::has(draft.fields, "DataIncasare") &&
        !StoredDate::parse(JsonFields::of(draft.fields, "DataIncasare"))) {
        return "DataIncasare este o data AAAA-LL-ZZ";
    }
    // code is compared only when Moneda is present, because the has test comes first in the
    // condition.
    if (const std::string code = JsonFields::of(draft.fields, "Moneda");
        JsonFields::has(draft.fields, "Moneda") && code != "RON" && code != "EUR" &&
        code != "USD") {
        return "Moneda este RON, EUR sau USD";
    }
    if (draft.againstInvoices && draft.invoices.empty()) {
        return "\"invoices\" trebuie sa numeasca cel putin o factura";
    }
    // Without invoices, the only kind allowed is the receipt kind ReceiptSeries::kType. A
    // different TipIncasare is refused here, before any model is built.
    if (!draft.againstInvoices && JsonFields::has(draft.fields, "TipIncasare") &&
        JsonFields::of(draft.fields, "TipIncasare") != ReceiptSeries::kType) {
        return "o incasare fara factura este intotdeauna o Chitanta";
    }
    return {};
}

// Only references are kept for the database, settings, prompter, clock and streams, so the caller
// must keep them alive while the command is in use.
CollectionCommand::CollectionCommand(Database& db, const ProgramSettings& settings,
                                     Prompter& prompter, const Clock& clock,
                                     std::filesystem::path companySettings, std::ostream& out,
                                     std::ostream& err)
    : db_(db),
      settings_(settings),
      prompter_(prompter),
      clock_(clock),
      companySettings_(std::move(companySettings)),
      out_(out),
      err_(err) {}

// Every refusal goes through here, so each reason carries the program prefix on the error stream
// and the same exit code.
int CollectionCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

// Expects a draft that parse accepted: the dereference relies on parse having already checked
// DataIncasare. When the date is absent, today's date comes from the injected clock.
int CollectionCommand::create(const Draft& draft) {
    const auto date = JsonFields::has(draft.fields, "DataIncasare")
                          ? *StoredDate::parse(JsonFields::of(draft.fields, "DataIncasare"))
                          : LocalDate::today(clock_);
    // The HTTP client, rate source and exchange rates are created for each call and live until the
    // chosen path returns.
    const HttpClient http;
    const auto source = RateSources::fromSettings(settings_, http, clock_);
    ExchangeRates rates(*source);
    const CollectionRates::Fetch fetch = CollectionRates::fetcher(rates, db_, prompter_);
    return draft.againstInvoices ? againstInvoices(draft, date, fetch)
                                 : withoutInvoice(draft, date, fetch);
}

// The steps follow the window's order. The invoice list is opened for a client, the currency is
// selected, each invoice is ticked and its amount typed, and the selection is confirmed. Then the
// collection form is loaded, dated, given a kind and a series or number, and saved.
int CollectionCommand::againstInvoices(const Draft& draft, std::chrono::year_month_day date,
                                       const CollectionRates::Fetch& fetch) {
    // Only the client named is read, and its invoices: never the whole list of clients.
    SelIncasareModel invoices(db_, prompter_, clock_, companySettings_, fetch);
    const bool named = JsonFields::has(draft.fields, "ClientNume");
    // A single invoice can be found without a client name. Several invoices need the name, because
    // they must all belong to one client's list.
    if (!named && draft.invoices.size() > 1) {
        return refused("fara ClientNume se poate incasa o singura factura");
    }
    // Without a client the one invoice is found by its series and number among all clients'.
    const Draft::Invoice& first = draft.invoices.front();
    // openForClient gets either the client name with an empty second argument, or an empty name
    // with series and number joined (series "A", number "12" gives "A12"). A false result without
    // a name is not refused here; the row search below reports the missing invoice instead.
    const bool known =
        invoices.openForClient(named ? JsonFields::of(draft.fields, "ClientNume") : std::string(),
                               named ? std::string() : first.series + first.number);
    if (named && !known) {
        return refused("nu exista facturi ale clientului \"" +
                       JsonFields::of(draft.fields, "ClientNume") + "\"");
    }
    // The currency is chosen before any invoice is ticked, and defaults to RON when Moneda is
    // absent.
    invoices.cboSelectieValuta_Click(Currencies::caption(
        JsonFields::has(draft.fields, "Moneda") ? JsonFields::of(draft.fields, "Moneda")
                                                : std::string("RON")));
    // Each wanted invoice is searched linearly among the rows by series and number. If it is not
    // found, the search ends at rowCount and the command is refused.
    for (const Draft::Invoice& wanted : draft.invoices) {
        std::size_t index = 0;
        while (index < invoices.rowCount() &&
               !(invoices.row(index).SerieDocument == wanted.series &&
                 invoices.row(index).NumarDocument == wanted.number)) {
            ++index;
        }
        if (index == invoices.rowCount()) {
            return refused("factura " + wanted.series + wanted.number +
                           " nu are rest de plata in lista de incasare");
        }
        invoices.tick(index, true);
        invoices.txtValDeIncasat_Change(wanted.amount);
        // The amount is typed as a user would. If the row afterwards holds a value other than the
        // requested one, the command is refused with the message that the remaining balance is
        // exceeded.
        if (invoices.row(index).valoareDeIncasat != wanted.amount) {
            return refused("suma pentru factura " + wanted.series + wanted.number +
                           " depaseste restul de plata");
        }
    }
    // The rate is typed only when given, and after all amounts, just before the selection is
    // confirmed.
    if (JsonFields::has(draft.fields, "CursValutar"))
        invoices.setTxtCursValutar(JsonFields::of(draft.fields, "CursValutar"));
    // A false result returns the refused code without writing a reason here.
    if (!invoices.cmdIncasare_Click()) return CliApplication::kRefused;

    IncasareModel collection(db_, prompter_, clock_, invoices);
    collection.Form_Load();
    collection.setDate(date);
    const std::string kind = JsonFields::has(draft.fields, "TipIncasare")
                                 ? JsonFields::of(draft.fields, "TipIncasare")
                                 : ReceiptSeries::kType;
    const auto& kinds = IncasareModel::kinds();
    // The search starts after the first entry of kinds(), so that entry is never accepted as a
    // TipIncasare.
    if (std::find(kinds.begin() + 1, kinds.end(), kind) == kinds.end()) {
        return refused("TipIncasare \"" + kind + "\" nu este un tip de incasare");
    }
    collection.cboTipDocumentIncasare_Click(kind);
    // A receipt takes its number from the chosen series; every other kind takes the NumarDocument
    // from the JSON as its document number.
    if (kind == ReceiptSeries::kType) {
        if (!chooseSeries(collection.series(), draft)) {
            return refused("nu exista seria de chitante \"" +
                           JsonFields::of(draft.fields, "SerieChitanta") + "\"");
        }
    } else {
        collection.setTxtNrDocument(JsonFields::of(draft.fields, "NumarDocument"));
    }
    if (!collection.cmdIncaseaza_Click()) return CliApplication::kRefused;
    // One line per registration: kind, series and the stored number, separated by tabs, for a
    // script to read.
    out_ << collection.kind() << '\t' << collection.series().selectedSeries() << '\t'
         << collection.storedNumber() << '\n';
    return CliApplication::kDone;
}

// The calls are made in the order of the window's events: load, currency, activate, series, date,
// client, rate, amount, description, save. Keep that order when changing this method.
int CollectionCommand::withoutInvoice(const Draft& draft, std::chrono::year_month_day date,
                                      const CollectionRates::Fetch& fetch) {
    IncasareFaraFacturaModel receipt(db_, prompter_, clock_, companySettings_, fetch);
    receipt.Form_Load();
    receipt.cboSelectieValuta_Click(Currencies::caption(JsonFields::has(draft.fields, "Moneda")
                                                            ? JsonFields::of(draft.fields, "Moneda")
                                                            : std::string("RON")));
    receipt.Form_Activate();
    if (!chooseSeries(receipt.series(), draft)) {
        return refused("nu exista seria de chitante \"" +
                       JsonFields::of(draft.fields, "SerieChitanta") + "\"");
    }
    receipt.setDate(date);
    // The client name is set first, then fillClient writes the given Client... columns onto the
    // row the model returns, so the JSON values are applied last.
    receipt.cboClientNume_Change(JsonFields::of(draft.fields, "ClientNume"));
    ClientRow& client = receipt.client();
    JsonFields::fillClient(draft.fields, client);
    if (JsonFields::has(draft.fields, "CursValutar"))
        receipt.setTxtCursValutar(JsonFields::of(draft.fields, "CursValutar"));
    // The amount and description are set even when their keys are absent, using whatever
    // JsonFields::of yields for a missing key.
    receipt.setAmount(JsonFields::of(draft.fields, "ValoareIncasare"));
    receipt.setReprezentand(JsonFields::of(draft.fields, "Date_Factura"));
    if (!receipt.cmdIncaseaza_Click()) return CliApplication::kRefused;
    out_ << ReceiptSeries::kType << '\t' << receipt.series().selectedSeries() << '\t'
         << receipt.storedNumber() << '\n';
    return CliApplication::kDone;
}

// Each row's date is shown through LocalDate::text when it parses, otherwise as the stored text,
// and a missing Anulat counts as not cancelled. JSON mode builds one array and writes it once with
// an indent of 2. Text mode writes one tab-separated line per row. TotalValoare_Ron appears only
// in the JSON output.
int CollectionCommand::list(bool json) {
    const auto rows = CollectionStore(db_).all();
    Json array = Json::array();
    for (const auto& [id, row] : rows) {
        const auto& date = row.DataIncasare.date();
        const std::string shownDate = date ? LocalDate::text(*date) : row.DataIncasare.text();
        const bool cancelled = row.Anulat.value_or(false);
        if (json) {
            array.push_back({{"ID", id},
                             {"TipIncasare", row.TipIncasare},
                             {"SerieChitanta", row.SerieChitanta},
                             {"NumarDocument", row.NumarDocument},
                             {"DataIncasare", shownDate},
                             {"ClientNume", row.ClientNume},
                             {"ValoareIncasare", row.ValoareIncasare.text()},
                             {"Moneda", row.Moneda},
                             {"TotalValoare_Ron", row.TotalValoare_Ron.text()},
                             {"Date_Factura", row.Date_Factura},
                             {"Anulat", cancelled}});
            continue;
        }
        out_ << id << '\t' << row.TipIncasare << '\t' << row.SerieChitanta << '\t'
             << row.NumarDocument << '\t' << shownDate << '\t' << row.ClientNume << '\t'
             << row.ValoareIncasare.text() << '\t' << row.Moneda << '\t' << row.Date_Factura << '\t'
             << (cancelled ? "anulat" : "") << '\n';
    }
    if (json) out_ << array.dump(2) << '\n';
    return CliApplication::kDone;
}

// The collection is looked up by series and number; if it is not found, the command is refused.
// With out, the PDF is written to that path and the path is printed. Otherwise show() in Mail flow
// picks the path, and an empty result is refused.
int CollectionCommand::pdf(const DocumentPdf::Place& place, const std::string& series,
                           const std::string& number, const std::optional<std::string>& out) {
    const auto id = CollectionStore(db_).findId(series, number);
    if (!id) return refused("nu exista incasarea " + series + number);
    ReceiptPdf receipt(db_, prompter_, clock_, place);
    if (out) {
        receipt.write(*id, *out);
        out_ << *out << '\n';
        return CliApplication::kDone;
    }
    const auto written = receipt.show(*id, DocumentPdf::Flow::Mail);
    if (!written) return refused("chitanta nu a putut fi scrisa");
    out_ << written->string() << '\n';
    return CliApplication::kDone;
}

// Each command is declared with the options its method above reads. create takes its JSON from an
// optional file, or from standard input when the file is missing or is "-".
std::vector<CommandDeclaration> CollectionCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"collection", "create"},
                          "inregistreaza incasarea descrisa de un obiect JSON ca ferestrele de "
                          "incasare; afiseaza felul, seria si numarul");
    commands.back()
        .onCompany()
        .yes("raspunde Da la intrebari")
        .argument({.name = "FISIER|-",
                   .help = "fisierul cu obiectul JSON; fara el, sau cu -, intrarea standard",
                   .required = false});
    commands.emplace_back(std::vector<std::string>{"collection", "list"},
                          "toate incasarile, cele mai noi primele: ID, fel, serie, numar, data, "
                          "client, suma, moneda, facturile platite si \"anulat\"");
    commands.back().onCompany().json("scrie un tablou de obiecte");
    commands.emplace_back(std::vector<std::string>{"collection", "pdf"},
                          "scrie PDF-ul chitantei asa cum il tipareste programul si afiseaza "
                          "calea lui");
    commands.back()
        .onCompany()
        .required("--series", "SERIE", "seria chitantei")
        .required("--number", "NR", "numarul chitantei")
        .optional("--out", "FISIER", "fisierul PDF (implicit in temp/ din dosarul programului)");
    return commands;
}

}  // namespace quorint

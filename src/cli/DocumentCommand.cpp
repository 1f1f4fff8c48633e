/*
 * Runs the document commands through the same editor models a user drives. parse first turns a
 * JSON text into a Draft, checking keys, kinds and formats without opening anything. create and
 * modify then open a DocumentEditor, and storno and invoice go through derive. fill replays the
 * draft into the editor's series, parties, dates, currency, VAT-on-collection and lines models in
 * a fixed order, and registerDocument presses the register button and prints type, series and
 * number. show, nextNumber, pdf and pdfAll read or print documents without editing them. Failures
 * are written to err through refused, which returns CliApplication::kRefused.
 */
#include "cli/DocumentCommand.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
#include "cli/DateArgument.h"
#include "cli/DocumentJson.h"
#include "cli/EditorCurrency.h"
#include "cli/JsonFields.h"
#include "cli/JsonInput.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/advance/AvansTvaLaIncasareModel.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/discount/DiscountModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/documents/series/SeriesModel.h"
#include "core/documents/series/SeriesNumbering.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/nomenclators/ClientRow.h"
#include "core/text/CountryCodes.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// Top-level keys besides the client columns that end up in Draft::fields; fill reads each of them
// by name.
constexpr std::array<std::string_view, 8> kOtherColumns = {
    "ClientNume", "EmitentNume", "EmitentCNP", "DelegatNume",
    "DelegatCI",  "DelegatAuto", "Observatii", "AvizNr"};
// The only plain keys a line object may carry; Discount and ProdusPretUnitarIncExcTVA are handled
// apart, and parseLine refuses anything else.
constexpr std::array<std::string_view, 5> kLineColumns = {
    "ProdusDenumire", "ProdusUM", "ProdusCantitate", "ProdusPretUnitar", "ProdusCotaTVA"};
// The types the editor writes from scratch; the derived ones start from another document.
constexpr std::array<std::string_view, 3> kTypes = {"Factura", "Proforma", "Aviz"};

// A linear search used both for the name arrays here and for the series lists of SeriesModel; any
// range whose elements compare equal with a string_view works.
template <typename Range>
bool contains(const Range& range, std::string_view name) {
    return std::find(range.begin(), range.end(), name) != range.end();
}

// A key that fill reads from Draft::fields: one of kOtherColumns or a client column known to
// JsonFields.
bool isDocumentColumn(std::string_view name) {
    return contains(kOtherColumns, name) || JsonFields::isClientColumn(name);
}

// Keys that must be JSON booleans; parse keeps them in Draft::collectionFlags in the order they
// are met.
constexpr std::array<std::string_view, 3> kCollectionFlags = {
    "FacturaCuTvaLaIncasare", "FTLIcheckDataAvans", "FTLIcheckDataLivrare"};
// Keys kept as text in Draft::collectionValues. parse checks the two FTLIData ones as dates after
// its loop and the two advance amounts as numbers.
constexpr std::array<std::string_view, 5> kCollectionValues = {
    "FTLIDataAvans", "FTLIDataLivrare", "FTLICotaTVA", "FTLIAvansBazaIncasat",
    "FTLIAvansTvaIncasat"};
// The values Moneda may take; EUR and USD are the only ones that may also take a CursValutar.
constexpr std::array<std::string_view, 3> kCurrencies = {"RON", "EUR", "USD"};

// out is assigned only at the end, so on any problem it keeps what it held before. Exactly one of
// Procent and Valoare must appear. {"Procent": 10} gives percent true and amount "10". With both
// keys, the one read last would overwrite the other, and with neither there is no amount; in both
// cases the count is not 1 and a message is returned.
std::string parseDiscount(const Json& object,
                          std::optional<DocumentCommand::Draft::Discount>& out) {
    if (!object.is_object()) return "\"Discount\" trebuie sa fie un obiect";
    DocumentCommand::Draft::Discount discount;
    int amounts = 0;
    for (const auto& [key, value] : object.items()) {
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" al unui discount trebuie sa fie un text sau un numar";
        if (key == "Procent" || key == "Valoare") {
            if (std::string problem = JsonFields::numberProblem(key, *text); !problem.empty()) {
                return problem;
            }
            discount.percent = key == "Procent";
            discount.amount = *text;
            ++amounts;
        } else if (key == "ProdusCotaTVA") {
            discount.rateItem = *text;
        } else {
            return "cheie necunoscuta \"" + key + "\" intr-un discount";
        }
    }
    if (amounts != 1) return "un discount da fie \"Procent\", fie \"Valoare\"";
    out = std::move(discount);
    return {};
}

// Checks one element of "lines" and writes it into line. The first bad key ends the check, and
// parse then returns that problem without storing the line. Only quantity and unit price are
// limited, to LinesModel::kNumberMaxCharacters; name, unit and VAT rate pass as text.
std::string parseLine(const Json& object, DocumentCommand::Draft::Line& line) {
    if (!object.is_object()) return "fiecare element din \"lines\" trebuie sa fie un obiect";
    for (const auto& [key, value] : object.items()) {
        if (key == "Discount") {
            if (std::string problem = parseDiscount(value, line.discount); !problem.empty()) {
                return problem;
            }
            continue;
        }
        if (key == "ProdusPretUnitarIncExcTVA") {
            // The value is compared with JSON strings, so only the exact texts "da" and "nu" pass;
            // true, 1 or "Da" are refused.
            if (value != "da" && value != "nu") {
                return "ProdusPretUnitarIncExcTVA este \"da\" sau \"nu\"";
            }
            line.includesVat = value == "da";
            continue;
        }
        if (!contains(kLineColumns, key)) return "cheie necunoscuta \"" + key + "\" intr-o linie";
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" trebuie sa fie un text sau un numar";
        if (key == "ProdusCantitate" || key == "ProdusPretUnitar") {
            if (std::string problem =
                    JsonFields::numberProblem(key, *text, LinesModel::kNumberMaxCharacters);
                !problem.empty()) {
                return problem;
            }
        }
        // Only the five kLineColumns reach fields, so fill can read any of them by name later.
        line.fields.emplace_back(key, *text);
    }
    return {};
}

}  // namespace

// Declares eight entries: one each for create, storno, invoice, modify, show and next-number, and
// "document pdf" twice. The first pdf form takes a document key and an optional --out, the second
// --all with --out-dir. Each builder call chained on back() configures the entry just added.
std::vector<CommandDeclaration> DocumentCommand::declarations() {
    // The optional file argument of create. modify declares its own, whose help says that without
    // it the document is saved as it is.
    const auto file = CommandDeclaration::Argument{
        .name = "FISIER|-",
        .help = "fisierul cu obiectul JSON; fara el, sau cu -, intrarea standard",
        .required = false};
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(
        std::vector<std::string>{"document", "create"},
        "inregistreaza documentul descris de un obiect JSON asa cum o face editorul, fiecare "
        "linie prin randul de introducere; afiseaza tipul, seria si numarul");
    commands.back().onCompany().yes("raspunde Da la intrebarile editorului").argument(file);
    commands.emplace_back(std::vector<std::string>{"document", "storno"},
                          "storneaza factura SERIE NR in seria activa de facturi, la cursul "
                          "facturii; afiseaza tipul, seria si numarul");
    commands.back()
        .onCompany()
        .required("--series", "SERIE", "seria facturii")
        .required("--number", "NR", "numarul facturii")
        .yes("raspunde Da la intrebari (incasari, confirmare)");
    commands.emplace_back(std::vector<std::string>{"document", "invoice"},
                          "factura dintr-o proforma sau un aviz, la cursul documentului sursa "
                          "daca --rate nu da altul; afiseaza tipul, seria si numarul");
    commands.back()
        .onCompany()
        .required("--from", "Proforma|Aviz", "tipul documentului sursa",
                  CommandDeclaration::oneOf({"Proforma", "Aviz"}))
        .required("--series", "SERIE", "seria documentului sursa")
        .required("--number", "NR", "numarul documentului sursa")
        .optional("--rate", "CURS", "cursul facturii (doar pentru EUR si USD)",
                  CommandDeclaration::number())
        .yes("raspunde Da la intrebari");
    commands.emplace_back(std::vector<std::string>{"document", "modify"},
                          "deschide din nou documentul, aplica JSON-ul (ca la create, fara "
                          "TipDocument si SerieDocument) si il salveaza");
    commands.back()
        .onCompany()
        .documentKey()
        .yes("raspunde Da la intrebarile editorului")
        .argument({.name = "FISIER|-",
                   .help = "fisierul cu obiectul JSON, - pentru intrarea standard; fara el "
                           "documentul este salvat asa cum este",
                   .required = false});
    commands.emplace_back(std::vector<std::string>{"document", "show"},
                          "documentul memorat si liniile lui, o coloana pe linie");
    commands.back().onCompany().documentKey().json(
        "scrie un obiect dupa coloane, liniile sub \"lines\"");
    commands.emplace_back(std::vector<std::string>{"document", "next-number"},
                          "numarul pe care editorul il propune pentru seria activa a tipului");
    commands.back()
        .onCompany()
        .required("--type", "TIP", "tipul documentului")
        .optional("--series", "SERIE", "alta serie decat cea activa");
    commands.emplace_back(std::vector<std::string>{"document", "pdf"},
                          "scrie PDF-ul documentului asa cum il tipareste programul si afiseaza "
                          "calea lui");
    commands.back().onCompany().documentKey().optional(
        "--out", "FISIER", "fisierul PDF (implicit in temp/ din dosarul programului)");
    commands.emplace_back(std::vector<std::string>{"document", "pdf"},
                          "scrie PDF-ul fiecarui document (de tipul dat) in DOSAR, o cale pe "
                          "linie, cu progresul pe iesirea de erori");
    commands.back()
        .onCompany()
        .option({.name = "--all", .help = "toate documentele", .required = true})
        .optional("--type", "TIP", "doar documentele acestui tip")
        .required("--out-dir", "DOSAR", "dosarul in care se scriu")
        .chosenBy("--all");
    return commands;
}

// Turns the JSON text into draft without touching the database and returns the first problem as a
// message, or an empty string when the text is valid. modification changes which header keys are
// allowed: a new document takes TipDocument and SerieDocument, a modification only NumarDocument.
// Lines, fields and collection entries are appended, so draft must start empty.
std::string DocumentCommand::parse(const std::string& json, Draft& draft, bool modification) {
    Json object;
    try {
        object = JsonInput::parse(json);
    } catch (const Json::parse_error& e) {
        return "documentul nu este JSON valid (greseala la caracterul " + std::to_string(e.byte) +
               ")";
    } catch (const Json::exception&) {
        return "documentul nu este JSON valid";
    }
    if (!object.is_object()) return "documentul trebuie sa fie un obiect JSON";
    // Keys are handled in the order the object yields them. The first problem ends the parse, and
    // the keys read before it are already written into draft.
    for (const auto& [key, value] : object.items()) {
        if (key == "lines") {
            if (!value.is_array()) return "\"lines\" trebuie sa fie un tablou";
            for (const Json& item : value) {
                Draft::Line line;
                if (std::string problem = parseLine(item, line); !problem.empty()) return problem;
                draft.lines.push_back(std::move(line));
            }
            continue;
        }
        if (key == "Discount") {
            if (std::string problem = parseDiscount(value, draft.discount); !problem.empty()) {
                return problem;
            }
            continue;
        }
        if (contains(kCollectionFlags, key)) {
            if (!value.is_boolean()) return "\"" + key + "\" trebuie sa fie true sau false";
            draft.collectionFlags.emplace_back(key, value.get<bool>());
            continue;
        }
        if (key == "PersoanaFizica") {
            if (!value.is_boolean()) return "\"PersoanaFizica\" trebuie sa fie true sau false";
            draft.person = value.get<bool>();
            continue;
        }
        if (key == "Tara") {
            const auto text = JsonFields::typed(value);
            // A value that typed cannot give as text becomes an empty code, just like a text
            // CountryCodes::read refuses, so both get the same message.
            const std::string code = text ? CountryCodes::read(*text) : std::string();
            if (code.empty()) {
                return "Tara este un cod de tara din doua litere (ISO 3166-1: RO, DE, FR), nu " +
                       value.dump();
            }
            draft.country = code;
            continue;
        }
        // A modification cannot change the type or series, since the key fixes them, but it may
        // set the number. A new document chooses type and series but cannot set a number.
        const bool header =
            modification ? key == "NumarDocument" : key == "TipDocument" || key == "SerieDocument";
        const bool known = header || key == "DataDocument" || key == "ScadentaDocument" ||
                           key == "NrZileScadenta" || key == "Moneda" || key == "CursValutar" ||
                           contains(kCollectionValues, key) || isDocumentColumn(key);
        if (!known) return "cheie necunoscuta \"" + key + "\"";
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" trebuie sa fie un text sau un numar";
        if (key == "TipDocument") {
            draft.type = *text;
        } else if (key == "SerieDocument") {
            draft.series = *text;
        } else if (key == "NumarDocument") {
            draft.number = *text;
        } else if (key == "DataDocument") {
            draft.date = *text;
        } else if (key == "ScadentaDocument") {
            draft.dueDate = *text;
        } else if (key == "NrZileScadenta") {
            draft.dueDays = *text;
        } else if (key == "Moneda") {
            draft.currency = *text;
        } else if (key == "CursValutar") {
            if (std::string problem = JsonFields::numberProblem(key, *text); !problem.empty()) {
                return problem;
            }
            draft.rate = *text;
        } else if (contains(kCollectionValues, key)) {
            // Only the two advance amounts are limited here, to
            // AvansTvaLaIncasareModel::kMaxCharacters; the two FTLIData values are checked as
            // dates after the loop.
            if (key == "FTLIAvansBazaIncasat" || key == "FTLIAvansTvaIncasat") {
                if (std::string problem = JsonFields::numberProblem(
                        key, *text, AvansTvaLaIncasareModel::kMaxCharacters);
                    !problem.empty()) {
                    return problem;
                }
            }
            draft.collectionValues.emplace_back(key, *text);
        } else {
            draft.fields.emplace_back(key, *text);
        }
    }
    // Checks that need the whole object come after the loop, because keys can arrive in any order.
    // A create with no TipDocument fails here.
    if (!modification && !contains(kTypes, draft.type)) {
        return "TipDocument este \"Factura\", \"Proforma\" sau \"Aviz\"";
    }
    if (draft.currency && !contains(kCurrencies, *draft.currency)) {
        return "Moneda este \"RON\", \"EUR\" sau \"USD\"";
    }
    // A modification that names no currency keeps the document's: whether it takes a rate
    // shows once the document is open.
    const bool foreign =
        draft.currency ? *draft.currency == "EUR" || *draft.currency == "USD" : modification;
    // {"Moneda":"RON","CursValutar":"4.9"} is refused here. A modify that gives only CursValutar
    // passes, and fill refuses it later if the stored document turns out to be in lei.
    if (draft.rate && !foreign) return "CursValutar se da doar pentru un document in EUR sau USD";
    // fill would set the due days first and then the due date, so with both keys the later one
    // would silently win.
    if (draft.dueDate && draft.dueDays) {
        return "se da ScadentaDocument sau NrZileScadenta, nu amandoua";
    }
    // Every date the draft carries, including FTLIDataAvans and FTLIDataLivrare, must be strict
    // ISO. fill dereferences DateArgument::iso on these dates without checking, and relies on this
    // loop for it.
    std::vector<std::string> dates;
    for (const auto& date : {draft.date, draft.dueDate}) {
        if (date) dates.push_back(*date);
    }
    for (const auto& [key, value] : draft.collectionValues) {
        if (key.starts_with("FTLIData")) dates.push_back(value);
    }
    for (const std::string& date : dates) {
        if (!DateArgument::iso(date)) return "datele se scriu AAAA-LL-ZZ, nu \"" + date + "\"";
    }
    return {};
}

DocumentCommand::DocumentCommand(Database& db, Prompter& prompter, const Clock& clock,
                                 std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), clock_(clock), out_(out), err_(err) {}

// Every failure reports through here: the reason is written to err with the quorint-cli prefix and
// kRefused is returned, so callers can return the result directly.
int DocumentCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

// Drives the discount window the way a user does. An optional VAT rate is chosen in the lines
// model first. The window is then opened on line, or on the whole document when line is nullopt,
// and narrowed to the selected product when a line is given. Finally it is set to a percent or a
// fixed value and applied. A percent is refused when the window does not enable it.
std::string DocumentCommand::applyDiscount(DocumentEditor& editor, const Draft::Discount& discount,
                                           std::optional<std::size_t> line) {
    LinesModel& lines = editor.lines();
    // An unknown rate is refused before the window is ever opened.
    if (discount.rateItem && !lines.selectCotaTVA(*discount.rateItem)) {
        return "firma nu are cota de TVA \"" + *discount.rateItem + "\"";
    }
    DiscountModel window(editor, prompter_);
    window.Deschide(line);
    if (line) window.setScope(DiscountModel::Scope::ProdusSelectat);
    if (discount.percent) {
        if (!window.procentEnabled()) return "un procent dintr-un document fara linii nu are sens";
        window.setProcent(discount.amount);
    } else {
        window.setMode(DiscountModel::Mode::ValoareFixa);
        window.setValoare(discount.amount);
    }
    // Any refusal by Aplica is reported as this one message.
    if (!window.Aplica().done) return "discountul a fost refuzat";
    return {};
}

// Replays the draft into an open editor in a fixed order: number, parties, dates, currency and
// rate, VAT on collection, lines, and last the whole-document discount. The order matters. The
// currency can change only while there are no lines, so old lines are cleared and the currency is
// chosen before new lines are added. The document discount comes after the lines it applies to.
// The first problem is returned and the editor is left part-filled, unregistered.
std::string DocumentCommand::fill(DocumentEditor& editor, const Draft& draft) {
    SeriesModel& series = editor.series();
    PartiesModel& parties = editor.parties();
    LinesModel& lines = editor.lines();
    RegistrationModel& registration = editor.registration();

    if (draft.number) {
        // The number box is first opened with the double-click handler. numberEditable tells
        // whether it opened, and LostFocus commits the text and reports whether it was accepted.
        series.txtNrDocument_DblClick();
        if (!series.numberEditable() || !series.txtNrDocument_LostFocus(*draft.number)) {
            return "numarul nu poate fi \"" + *draft.number + "\"";
        }
    }
    if (JsonFields::has(draft.fields, "ClientNume"))
        parties.client().setName(JsonFields::of(draft.fields, "ClientNume"));
    JsonFields::fillClient(draft.fields, parties.client().details());
    if (draft.country) parties.client().details().Tara = *draft.country;
    if (draft.person) parties.client().details().PersoanaFizica = *draft.person;
    if (JsonFields::has(draft.fields, "EmitentNume"))
        parties.issuer().setName(JsonFields::of(draft.fields, "EmitentNume"));
    if (JsonFields::has(draft.fields, "EmitentCNP"))
        parties.issuer().setCNP(JsonFields::of(draft.fields, "EmitentCNP"));
    if (JsonFields::has(draft.fields, "DelegatNume"))
        parties.delegate().setName(JsonFields::of(draft.fields, "DelegatNume"));
    if (JsonFields::has(draft.fields, "DelegatCI"))
        parties.delegate().setCI(JsonFields::of(draft.fields, "DelegatCI"));
    if (JsonFields::has(draft.fields, "DelegatAuto"))
        parties.delegate().setAuto(JsonFields::of(draft.fields, "DelegatAuto"));
    if (JsonFields::has(draft.fields, "Observatii"))
        parties.observations().setText(JsonFields::of(draft.fields, "Observatii"));
    if (JsonFields::has(draft.fields, "AvizNr"))
        registration.setAvizNr(JsonFields::of(draft.fields, "AvizNr"));

    // The dereference relies on parse having refused any date iso cannot read.
    if (draft.date) parties.dates().setDocumentDate(*DateArgument::iso(*draft.date));
    if (draft.dueDays && !parties.dates().setDueDays(*draft.dueDays)) {
        return "NrZileScadenta are cel mult trei cifre, nu \"" + *draft.dueDays + "\"";
    }
    if (draft.dueDate) parties.dates().setDueDate(*DateArgument::iso(*draft.dueDate));

    // Clearing the lines also opens the currency choice below, which is offered only while the
    // document has none. A draft without lines keeps the stored ones.
    if (!draft.lines.empty() && !lines.lines().empty()) {
        // The lines given replace the document's own.
        lines.Deschide();
    }
    // The currency the document already has is no change: choosing it again would replace
    // the rate it was written at with today's.
    if (draft.currency && editor.currencyCaption() != Currencies::caption(*draft.currency)) {
        if (!lines.currencyChoiceEnabled()) {
            return "moneda se schimba doar cat timp documentul nu are linii";
        }
        editor.cboSelectieValuta_Click(Currencies::caption(*draft.currency));
    }
    // The rate is checked against the editor's actual currency, because a modify that names no
    // Moneda lets parse pass a rate through.
    if (draft.rate) {
        if (editor.currencyCaption() == Currencies::kLei) {
            return "CursValutar se da doar pentru un document in EUR sau USD; acesta este in lei";
        }
        editor.setTxtCursValutar(*draft.rate);
    }

    // All flags are applied before any value, so FacturaCuTvaLaIncasare is already set when the
    // advance values below check cmdAvans. FacturaCuTvaLaIncasare needs its own check box to be
    // visible; the other two flags need the VAT-on-collection frame.
    TvaLaIncasareSection& vat = editor.vatOnCollection();
    for (const auto& [column, value] : draft.collectionFlags) {
        if (column == "FacturaCuTvaLaIncasare") {
            if (!vat.checkVisible()) {
                return "FacturaCuTvaLaIncasare se ofera doar pe facturile unui platitor de TVA cu "
                       "TVA la incasare";
            }
            vat.setFacturaCuTvaLaIncasare(value);
        } else if (!vat.frameVisible()) {
            return column + " se ofera doar pe facturi";
        } else if (column == "FTLIcheckDataAvans") {
            vat.setCheckDataAvans(value);
        } else {
            vat.setCheckDataLivrare(value);
        }
    }
    for (const auto& [column, value] : draft.collectionValues) {
        if (!vat.frameVisible()) return column + " se ofera doar pe facturi";
        if (column == "FTLIDataAvans") {
            vat.setDataAvans(*DateArgument::iso(value));
        } else if (column == "FTLIDataLivrare") {
            vat.setDataLivrare(*DateArgument::iso(value));
        } else if (!vat.cmdAvansVisible() || !vat.cmdAvansEnabled()) {
            return column + " cere FacturaCuTvaLaIncasare";
        } else if (column == "FTLICotaTVA") {
            vat.advance().strCotaTVA = value;
        } else if (column == "FTLIAvansBazaIncasat") {
            vat.advance().strBazaIncasata = value;
        } else {
            vat.advance().strTvaIncasat = value;
        }
    }

    // Each line is typed into the entry row and added with Adauga, the way a user enters it:
    // product, unit, quantity, price, the VAT-included switch and the rate. The line's own
    // discount follows at once and targets the last entry of the list, the one just added.
    for (std::size_t i = 0; i < draft.lines.size(); ++i) {
        const Draft::Line& line = draft.lines[i];
        // Messages count lines from 1, as in the JSON array: the first element is "linia 1".
        const std::string where = "linia " + std::to_string(i + 1);
        editor.setProdus(JsonFields::of(line.fields, "ProdusDenumire"));
        lines.setUM(JsonFields::of(line.fields, "ProdusUM"));
        lines.setCantitate(JsonFields::of(line.fields, "ProdusCantitate"));
        lines.setPretUM(JsonFields::of(line.fields, "ProdusPretUnitar"));
        if (line.includesVat) lines.setPretIncTVA(*line.includesVat);
        if (JsonFields::has(line.fields, "ProdusCotaTVA") &&
            !lines.selectCotaTVA(JsonFields::of(line.fields, "ProdusCotaTVA"))) {
            return where + ": firma nu are cota de TVA \"" +
                   JsonFields::of(line.fields, "ProdusCotaTVA") + "\"";
        }
        if (!lines.Adauga().done) return where + " a fost refuzata";
        if (line.discount) {
            if (std::string problem =
                    applyDiscount(editor, *line.discount, lines.lines().size() - 1);
                !problem.empty()) {
                return where + ": " + problem;
            }
        }
    }
    // The document discount is applied after all the lines, with nullopt meaning the whole
    // document.
    if (draft.discount) {
        if (std::string problem = applyDiscount(editor, *draft.discount, std::nullopt);
            !problem.empty()) {
            return problem;
        }
    }
    return {};
}

// Presses the register button. On success it prints type, series and number separated by tabs on
// one line, for example Factura<TAB>ABC<TAB>12, which is what the create, storno and invoice help
// texts promise.
int DocumentCommand::registerDocument(DocumentEditor& editor) {
    if (!editor.cmdInregistrare_Click().done) {
        return refused("documentul nu a fost inregistrat");
    }
    const SeriesModel& series = editor.series();
    out_ << series.documentType() << '\t' << series.selectedSeries() << '\t' << series.number()
         << '\n';
    return CliApplication::kDone;
}

// Populeaza_Furnizor fills the supplier before open is called. The dereference of entryPointOf
// counts on parse having limited draft.type to kTypes. Without SerieDocument, the series the
// editor opens on stays selected.
int DocumentCommand::create(const Draft& draft, const CurrencyPlace& currencyPlace) {
    DocumentEditor editor(db_, clock_, prompter_);
    SeriesModel& series = editor.series();
    EditorCurrency currency(db_, prompter_, currencyPlace.settings, currencyPlace.companySettings,
                            clock_);
    editor.Populeaza_Furnizor();
    const SeriesModel::Opening opening = editor.open(*DocumentEditor::entryPointOf(draft.type));
    if (!opening.showEditor)
        return refused("nu este definita nicio serie pentru \"" + draft.type + "\"");
    if (draft.series) {
        const auto& items = series.seriesItems();
        // The series is picked by its index in seriesItems, passed to the combo's click handler
        // the way a user's choice would be.
        const auto found = std::find(items.begin(), items.end(), *draft.series);
        if (found == items.end()) {
            return refused("\"" + draft.type + "\" nu are seria \"" + *draft.series + "\"");
        }
        series.cboSerieDocument_Click(static_cast<int>(found - items.begin()));
    }
    // A script that names no currency writes in lei, whatever the editor chose last.
    if (draft.currency && *draft.currency != "RON") editor.setCurrency(currency.model());
    if (std::string problem = fill(editor, draft); !problem.empty()) return refused(problem);
    return registerDocument(editor);
}

// Shared by storno and invoice. The source is looked up by key. The editor is opened on entry with
// the currency model set, and DerivedDocuments builds the new document from the source's ID and
// type. An optional rate then replaces the source's rate, but only when the result is not in lei.
int DocumentCommand::derive(const DocumentStore::Key& key, DocumentEditor::EntryPoint entry,
                            const CurrencyPlace& currencyPlace,
                            const std::optional<std::string>& rate) {
    const auto source = DocumentStore(db_).document(key);
    if (!source) {
        return refused("nu exista documentul " + key.TipDocument + " " + key.SerieDocument +
                       key.NumarDocument);
    }
    const std::int64_t id = source->ID;
    DocumentEditor editor(db_, clock_, prompter_);
    EditorCurrency currency(db_, prompter_, currencyPlace.settings, currencyPlace.companySettings,
                            clock_);
    editor.Populeaza_Furnizor();
    // Both entry points lead to an invoice, so the message names Factura whatever the source is.
    if (!editor.open(entry).showEditor)
        return refused("nu este definita nicio serie pentru \"Factura\"");
    editor.setCurrency(currency.model());
    if (!DerivedDocuments(db_, editor, prompter_).cmdStorno_Click(id, key.TipDocument)) {
        return refused("documentul nu a fost facut");
    }
    if (rate) {
        if (editor.currencyCaption() == Currencies::kLei) {
            return refused("--rate se da doar pentru un document in EUR sau USD; " +
                           key.TipDocument + " " + key.SerieDocument + key.NumarDocument +
                           " este in lei");
        }
        editor.setTxtCursValutar(*rate);
    }
    return registerDocument(editor);
}

int DocumentCommand::storno(const std::string& series, const std::string& number,
                            const CurrencyPlace& currencyPlace) {
    // The source of a storno is always an invoice of the given series and number.
    return derive({"Factura", series, number}, DocumentEditor::EntryPoint::Mnu_factura_storno,
                  currencyPlace, std::nullopt);
}

int DocumentCommand::invoice(const std::string& from, const std::string& series,
                             const std::string& number, const CurrencyPlace& currencyPlace,
                             const std::optional<std::string>& rate) {
    // Any from other than "Aviz" takes the proforma entry point; the declaration limits --from to
    // Proforma or Aviz.
    return derive({from, series, number},
                  from == "Aviz" ? DocumentEditor::EntryPoint::Mnu_factura_dupa_aviz
                                 : DocumentEditor::EntryPoint::Mnu_factura_dupa_proforma,
                  currencyPlace, rate);
}

// Opens the stored document through Modifica by its ID and applies the draft with the same fill as
// create. An empty draft changes nothing in fill, so the document is registered again as it
// stands.
int DocumentCommand::modify(const DocumentStore::Key& key, const Draft& draft,
                            const CurrencyPlace& currencyPlace) {
    const auto stored = DocumentStore(db_).document(key);
    if (!stored) {
        return refused("nu exista documentul " + key.TipDocument + " " + key.SerieDocument +
                       key.NumarDocument);
    }
    DocumentEditor editor(db_, clock_, prompter_);
    EditorCurrency currency(db_, prompter_, currencyPlace.settings, currencyPlace.companySettings,
                            clock_);
    editor.Populeaza_Furnizor();
    editor.setCurrency(currency.model());
    const std::int64_t id = stored->ID;
    if (!DerivedDocuments(db_, editor, prompter_).Modifica(id)) {
        return refused("documentul nu a fost deschis pentru modificare");
    }
    if (std::string problem = fill(editor, draft); !problem.empty()) return refused(problem);
    return registerDocument(editor);
}

int DocumentCommand::show(const std::string& type, const std::string& series,
                          const std::string& number, bool json) {
    // Read only: the stored row and its client origin are written either as indented JSON (dump
    // with 2) or in text form.
    const auto stored = DocumentStore(db_).document({type, series, number});
    if (!stored) {
        return refused("no document \"" + type + "\" of series \"" + series + "\" numbered \"" +
                       number + "\"");
    }
    const DocumentStore::ClientOrigin origin = DocumentStore(db_).clientOrigin(stored->ID);
    if (json) {
        out_ << DocumentJson::of(*stored, origin).dump(2) << '\n';
    } else {
        DocumentJson::writeText(out_, *stored, origin);
    }
    return CliApplication::kDone;
}

// A standalone SeriesModel is filled only to list the series of the type and to know the active
// one. SeriesNumbering then gives the next number for the series asked for, or for the active one.
int DocumentCommand::nextNumber(const std::string& type, const std::optional<std::string>& series) {
    const auto seriesType = DocumentTypes::seriesTypeOf(type);
    if (!seriesType) return refused("\"" + type + "\" nu este un tip de document cu serii");
    SeriesModel model(db_, prompter_);
    model.Populeaza_cboSerieDocument(*seriesType);
    if (model.seriesItems().empty())
        return refused("nu este definita nicio serie pentru \"" + type + "\"");
    if (series && !contains(model.seriesItems(), *series)) {
        return refused("\"" + type + "\" nu are seria \"" + *series + "\"");
    }
    // Asking is no choice: the active series stays the one the editor opens on.
    out_ << SeriesNumbering(db_).next(*seriesType, series.value_or(model.selectedSeries())).number
         << '\n';
    return CliApplication::kDone;
}

// Without --out, the document's existence is checked first and it is shown through the Mail flow,
// which returns the path it wrote to. With --out, write reports a missing document by returning
// false and a failed write by throwing runtime_error.
int DocumentCommand::pdf(const DocumentPdf::Place& place, const DocumentStore::Key& key,
                         const std::optional<std::string>& out) {
    DocumentPdf action(db_, prompter_, clock_, place);
    const auto missing = [&] {
        return refused("nu exista documentul " + key.TipDocument + " " + key.SerieDocument +
                       key.NumarDocument);
    };
    if (!out) {
        if (!DocumentStore(db_).document(key)) return missing();
        const auto file = action.show(key, DocumentPdf::Flow::Mail);
        if (!file) return refused("PDF-ul nu a putut fi scris");
        out_ << file->string() << '\n';
        return CliApplication::kDone;
    }
    try {
        if (!action.write(key, *out)) return missing();
    } catch (const std::runtime_error& e) {
        return refused(std::string("PDF-ul nu a putut fi scris: ") + e.what());
    }
    out_ << *out << '\n';
    return CliApplication::kDone;
}

int DocumentCommand::pdfAll(const DocumentPdf::Place& place, const std::optional<std::string>& type,
                            const std::string& outDir) {
    std::error_code error;
    // Errors from create_directories are swallowed through error_code. What counts is whether
    // outDir is a directory afterwards, so a folder that already exists passes.
    std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir)) {
        return refused("\"" + outDir + "\" nu este un dosar in care se poate scrie");
    }
    DocumentPdf action(db_, prompter_, clock_, place);
    const std::vector<std::int64_t> ids = DocumentStore(db_).documentIds(type.value_or(""));
    // A document that throws is reported and counted, and the loop goes on with the rest. A
    // writeInto that returns no file prints nothing and is not counted. One failure or more makes
    // the exit kRefused.
    int failed = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Progress counts from 1, for example "documentul 3 / 40", on err, so out keeps only
        // paths.
        err_ << "documentul " << (i + 1) << " / " << ids.size() << '\n';
        try {
            if (const auto file = action.writeInto(ids[i], outDir)) out_ << file->string() << '\n';
        } catch (const std::runtime_error& e) {
            err_ << "quorint-cli: documentul cu ID-ul " << ids[i]
                 << " nu a fost scris: " << e.what() << '\n';
            ++failed;
        }
    }
    return failed == 0 ? CliApplication::kDone : CliApplication::kRefused;
}

}  // namespace quorint

#include "cli/DocumentCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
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

constexpr std::array<std::string_view, 8> kOtherColumns = {
    "ClientNume", "EmitentNume", "EmitentCNP", "DelegatNume",
    "DelegatCI",  "DelegatAuto", "Observatii", "AvizNr"};
constexpr std::array<std::string_view, 5> kLineColumns = {
    "ProdusDenumire", "ProdusUM", "ProdusCantitate", "ProdusPretUnitar", "ProdusCotaTVA"};
// The types the editor writes from scratch; the derived ones start from another document.
constexpr std::array<std::string_view, 3> kTypes = {"Factura", "Proforma", "Aviz"};

template <typename Range>
bool contains(const Range& range, std::string_view name) {
    return std::find(range.begin(), range.end(), name) != range.end();
}

bool isDocumentColumn(std::string_view name) {
    return contains(kOtherColumns, name) || JsonFields::isClientColumn(name);
}

std::optional<std::chrono::year_month_day> dateOf(std::string_view text) {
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

constexpr std::array<std::string_view, 3> kCollectionFlags = {
    "FacturaCuTvaLaIncasare", "FTLIcheckDataAvans", "FTLIcheckDataLivrare"};
constexpr std::array<std::string_view, 5> kCollectionValues = {
    "FTLIDataAvans", "FTLIDataLivrare", "FTLICotaTVA", "FTLIAvansBazaIncasat",
    "FTLIAvansTvaIncasat"};
constexpr std::array<std::string_view, 3> kCurrencies = {"RON", "EUR", "USD"};

std::string parseDiscount(const Json& object,
                          std::optional<DocumentCommand::Draft::Discount>& out) {
    if (!object.is_object()) return "\"Discount\" must be an object";
    DocumentCommand::Draft::Discount discount;
    int amounts = 0;
    for (const auto& [key, value] : object.items()) {
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" of a discount must be a text or a number";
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
            return "unknown key \"" + key + "\" in a discount";
        }
    }
    if (amounts != 1) return "a discount gives either \"Procent\" or \"Valoare\"";
    out = std::move(discount);
    return {};
}

std::string parseLine(const Json& object, DocumentCommand::Draft::Line& line) {
    if (!object.is_object()) return "each of \"lines\" must be an object";
    for (const auto& [key, value] : object.items()) {
        if (key == "Discount") {
            if (std::string problem = parseDiscount(value, line.discount); !problem.empty()) {
                return problem;
            }
            continue;
        }
        if (key == "ProdusPretUnitarIncExcTVA") {
            if (value != "da" && value != "nu") {
                return "ProdusPretUnitarIncExcTVA must be \"da\" or \"nu\"";
            }
            line.includesVat = value == "da";
            continue;
        }
        if (!contains(kLineColumns, key)) return "unknown key \"" + key + "\" in a line";
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" must be a text or a number";
        if (key == "ProdusCantitate" || key == "ProdusPretUnitar") {
            if (std::string problem =
                    JsonFields::numberProblem(key, *text, LinesModel::kNumberMaxCharacters);
                !problem.empty()) {
                return problem;
            }
        }
        line.fields.emplace_back(key, *text);
    }
    return {};
}

}  // namespace

std::string DocumentCommand::parse(const std::string& json, Draft& draft, bool modification) {
    Json object;
    try {
        object = JsonInput::parse(json);
    } catch (const Json::exception&) {
        return "the document is not valid JSON";
    }
    if (!object.is_object()) return "the document must be a JSON object";
    for (const auto& [key, value] : object.items()) {
        if (key == "lines") {
            if (!value.is_array()) return "\"lines\" must be an array";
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
            if (!value.is_boolean()) return "\"" + key + "\" must be true or false";
            draft.collectionFlags.emplace_back(key, value.get<bool>());
            continue;
        }
        if (key == "PersoanaFizica") {
            if (!value.is_boolean()) return "\"PersoanaFizica\" must be true or false";
            draft.person = value.get<bool>();
            continue;
        }
        if (key == "Tara") {
            const auto text = JsonFields::typed(value);
            const std::string code = text ? CountryCodes::read(*text) : std::string();
            if (code.empty()) {
                return "Tara must be a country code of two letters (ISO 3166-1: RO, DE, FR), not " +
                       value.dump();
            }
            draft.country = code;
            continue;
        }
        const bool header =
            modification ? key == "NumarDocument" : key == "TipDocument" || key == "SerieDocument";
        const bool known = header || key == "DataDocument" || key == "ScadentaDocument" ||
                           key == "NrZileScadenta" || key == "Moneda" || key == "CursValutar" ||
                           contains(kCollectionValues, key) || isDocumentColumn(key);
        if (!known) return "unknown key \"" + key + "\"";
        const auto text = JsonFields::typed(value);
        if (!text) return "\"" + key + "\" must be a text or a number";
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
    if (!modification && !contains(kTypes, draft.type)) {
        return "TipDocument must be one of \"Factura\", \"Proforma\", \"Aviz\"";
    }
    if (draft.currency && !contains(kCurrencies, *draft.currency)) {
        return "Moneda must be one of \"RON\", \"EUR\", \"USD\"";
    }
    // A modification that names no currency keeps the document's: whether it takes a rate
    // shows once the document is open.
    const bool foreign =
        draft.currency ? *draft.currency == "EUR" || *draft.currency == "USD" : modification;
    if (draft.rate && !foreign) return "CursValutar belongs to a document in EUR or USD";
    if (draft.dueDate && draft.dueDays) {
        return "give ScadentaDocument or NrZileScadenta, not both";
    }
    std::vector<std::string> dates;
    for (const auto& date : {draft.date, draft.dueDate}) {
        if (date) dates.push_back(*date);
    }
    for (const auto& [key, value] : draft.collectionValues) {
        if (key.starts_with("FTLIData")) dates.push_back(value);
    }
    for (const std::string& date : dates) {
        if (!dateOf(date)) return "dates are written YYYY-MM-DD, not \"" + date + "\"";
    }
    return {};
}

DocumentCommand::DocumentCommand(Database& db, Prompter& prompter, const Clock& clock,
                                 std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), clock_(clock), out_(out), err_(err) {}

int DocumentCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

std::string DocumentCommand::applyDiscount(DocumentEditor& editor, const Draft::Discount& discount,
                                           std::optional<std::size_t> line) {
    LinesModel& lines = editor.lines();
    if (discount.rateItem && !lines.selectCotaTVA(*discount.rateItem)) {
        return "the company has no VAT rate \"" + *discount.rateItem + "\"";
    }
    DiscountModel window(editor, prompter_);
    window.Deschide(line);
    if (line) window.setScope(DiscountModel::Scope::ProdusSelectat);
    if (discount.percent) {
        if (!window.procentEnabled()) return "a percentage of no lines makes no sense";
        window.setProcent(discount.amount);
    } else {
        window.setMode(DiscountModel::Mode::ValoareFixa);
        window.setValoare(discount.amount);
    }
    if (!window.Aplica().done) return "the discount was refused";
    return {};
}

std::string DocumentCommand::fill(DocumentEditor& editor, const Draft& draft) {
    SeriesModel& series = editor.series();
    PartiesModel& parties = editor.parties();
    LinesModel& lines = editor.lines();
    RegistrationModel& registration = editor.registration();

    if (draft.number) {
        series.txtNrDocument_DblClick();
        if (!series.numberEditable() || !series.txtNrDocument_LostFocus(*draft.number)) {
            return "the number cannot be \"" + *draft.number + "\"";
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

    if (draft.date) parties.dates().setDocumentDate(*dateOf(*draft.date));
    if (draft.dueDays && !parties.dates().setDueDays(*draft.dueDays)) {
        return "NrZileScadenta takes at most three digits, not \"" + *draft.dueDays + "\"";
    }
    if (draft.dueDate) parties.dates().setDueDate(*dateOf(*draft.dueDate));

    if (!draft.lines.empty() && !lines.lines().empty()) {
        // The lines given replace the document's own.
        lines.Deschide();
    }
    // The currency the document already has is no change: choosing it again would replace
    // the rate it was written at with today's.
    if (draft.currency && editor.currencyCaption() != Currencies::caption(*draft.currency)) {
        if (!lines.currencyChoiceEnabled()) {
            return "the currency changes only while the document has no lines";
        }
        editor.cboSelectieValuta_Click(Currencies::caption(*draft.currency));
    }
    if (draft.rate) {
        if (editor.currencyCaption() == Currencies::kLei) {
            return "CursValutar se da doar pentru un document in EUR sau USD; acesta este in lei";
        }
        editor.setTxtCursValutar(*draft.rate);
    }

    TvaLaIncasareSection& vat = editor.vatOnCollection();
    for (const auto& [column, value] : draft.collectionFlags) {
        if (column == "FacturaCuTvaLaIncasare") {
            if (!vat.checkVisible()) {
                return "FacturaCuTvaLaIncasare is offered only on invoices of a VAT payer under "
                       "VAT on collection";
            }
            vat.setFacturaCuTvaLaIncasare(value);
        } else if (!vat.frameVisible()) {
            return column + " is offered only on invoices";
        } else if (column == "FTLIcheckDataAvans") {
            vat.setCheckDataAvans(value);
        } else {
            vat.setCheckDataLivrare(value);
        }
    }
    for (const auto& [column, value] : draft.collectionValues) {
        if (!vat.frameVisible()) return column + " is offered only on invoices";
        if (column == "FTLIDataAvans") {
            vat.setDataAvans(*dateOf(value));
        } else if (column == "FTLIDataLivrare") {
            vat.setDataLivrare(*dateOf(value));
        } else if (!vat.cmdAvansVisible() || !vat.cmdAvansEnabled()) {
            return column + " needs FacturaCuTvaLaIncasare";
        } else if (column == "FTLICotaTVA") {
            vat.advance().strCotaTVA = value;
        } else if (column == "FTLIAvansBazaIncasat") {
            vat.advance().strBazaIncasata = value;
        } else {
            vat.advance().strTvaIncasat = value;
        }
    }

    for (std::size_t i = 0; i < draft.lines.size(); ++i) {
        const Draft::Line& line = draft.lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        editor.setProdus(JsonFields::of(line.fields, "ProdusDenumire"));
        lines.setUM(JsonFields::of(line.fields, "ProdusUM"));
        lines.setCantitate(JsonFields::of(line.fields, "ProdusCantitate"));
        lines.setPretUM(JsonFields::of(line.fields, "ProdusPretUnitar"));
        if (line.includesVat) lines.setPretIncTVA(*line.includesVat);
        if (JsonFields::has(line.fields, "ProdusCotaTVA") &&
            !lines.selectCotaTVA(JsonFields::of(line.fields, "ProdusCotaTVA"))) {
            return where + ": the company has no VAT rate \"" +
                   JsonFields::of(line.fields, "ProdusCotaTVA") + "\"";
        }
        if (!lines.Adauga().done) return where + " was refused";
        if (line.discount) {
            if (std::string problem =
                    applyDiscount(editor, *line.discount, lines.lines().size() - 1);
                !problem.empty()) {
                return where + ": " + problem;
            }
        }
    }
    if (draft.discount) {
        if (std::string problem = applyDiscount(editor, *draft.discount, std::nullopt);
            !problem.empty()) {
            return problem;
        }
    }
    return {};
}

int DocumentCommand::registerDocument(DocumentEditor& editor) {
    if (!editor.cmdInregistrare_Click().done) {
        return refused("the document was not registered");
    }
    const SeriesModel& series = editor.series();
    out_ << series.documentType() << '\t' << series.selectedSeries() << '\t' << series.number()
         << '\n';
    return CliApplication::kDone;
}

int DocumentCommand::create(const Draft& draft, const CurrencyPlace& currencyPlace) {
    DocumentEditor editor(db_, clock_, prompter_);
    SeriesModel& series = editor.series();
    EditorCurrency currency(db_, prompter_, currencyPlace.settings, currencyPlace.companySettings,
                            clock_);
    editor.Populeaza_Furnizor();
    const SeriesModel::Opening opening = editor.open(*DocumentEditor::entryPointOf(draft.type));
    if (!opening.showEditor) return refused("no series is defined for \"" + draft.type + "\"");
    if (draft.series) {
        const auto& items = series.seriesItems();
        const auto found = std::find(items.begin(), items.end(), *draft.series);
        if (found == items.end()) {
            return refused("\"" + draft.type + "\" has no series \"" + *draft.series + "\"");
        }
        series.cboSerieDocument_Click(static_cast<int>(found - items.begin()));
    }
    // A script that names no currency writes in lei, whatever the editor chose last.
    if (draft.currency && *draft.currency != "RON") editor.setCurrency(currency.model());
    if (std::string problem = fill(editor, draft); !problem.empty()) return refused(problem);
    return registerDocument(editor);
}

int DocumentCommand::derive(const DocumentStore::Key& key, DocumentEditor::EntryPoint entry,
                            const CurrencyPlace& currencyPlace,
                            const std::optional<std::string>& rate) {
    const auto source = DocumentStore(db_).document(key);
    if (!source) {
        return refused("no document \"" + key.TipDocument + "\" of series \"" + key.SerieDocument +
                       "\" numbered \"" + key.NumarDocument + "\"");
    }
    const std::int64_t id = source->ID;
    DocumentEditor editor(db_, clock_, prompter_);
    EditorCurrency currency(db_, prompter_, currencyPlace.settings, currencyPlace.companySettings,
                            clock_);
    editor.Populeaza_Furnizor();
    if (!editor.open(entry).showEditor) return refused("no series is defined for \"Factura\"");
    editor.setCurrency(currency.model());
    if (!DerivedDocuments(db_, editor, prompter_).cmdStorno_Click(id, key.TipDocument)) {
        return refused("the document was not made");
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
    return derive({"Factura", series, number}, DocumentEditor::EntryPoint::Mnu_factura_storno,
                  currencyPlace, std::nullopt);
}

int DocumentCommand::invoice(const std::string& from, const std::string& series,
                             const std::string& number, const CurrencyPlace& currencyPlace,
                             const std::optional<std::string>& rate) {
    return derive({from, series, number},
                  from == "Aviz" ? DocumentEditor::EntryPoint::Mnu_factura_dupa_aviz
                                 : DocumentEditor::EntryPoint::Mnu_factura_dupa_proforma,
                  currencyPlace, rate);
}

int DocumentCommand::modify(const DocumentStore::Key& key, const Draft& draft,
                            const CurrencyPlace& currencyPlace) {
    const auto stored = DocumentStore(db_).document(key);
    if (!stored) {
        return refused("no document \"" + key.TipDocument + "\" of series \"" + key.SerieDocument +
                       "\" numbered \"" + key.NumarDocument + "\"");
    }
    DocumentEditor editor(db_, clock_, prompter_);
    EditorCurrency currency(db_, prompter_, currencyPlace.settings, currencyPlace.companySettings,
                            clock_);
    editor.Populeaza_Furnizor();
    editor.setCurrency(currency.model());
    const std::int64_t id = stored->ID;
    if (!DerivedDocuments(db_, editor, prompter_).Modifica(id)) {
        return refused("the document was not opened for modification");
    }
    if (std::string problem = fill(editor, draft); !problem.empty()) return refused(problem);
    return registerDocument(editor);
}

int DocumentCommand::show(const std::string& type, const std::string& series,
                          const std::string& number, bool json) {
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

int DocumentCommand::nextNumber(const std::string& type, const std::optional<std::string>& series) {
    const auto seriesType = DocumentTypes::seriesTypeOf(type);
    if (!seriesType) return refused("\"" + type + "\" is not a document type with series");
    SeriesModel model(db_, prompter_);
    model.Populeaza_cboSerieDocument(*seriesType);
    if (model.seriesItems().empty()) return refused("no series is defined for \"" + type + "\"");
    if (series && !contains(model.seriesItems(), *series)) {
        return refused("\"" + type + "\" has no series \"" + *series + "\"");
    }
    // Asking is no choice: the active series stays the one the editor opens on.
    out_ << SeriesNumbering(db_).next(*seriesType, series.value_or(model.selectedSeries())).number
         << '\n';
    return CliApplication::kDone;
}

int DocumentCommand::pdf(const DocumentPdf::Place& place, const DocumentStore::Key& key,
                         const std::optional<std::string>& out) {
    DocumentPdf action(db_, prompter_, clock_, place);
    const auto missing = [&] {
        return refused("no document \"" + key.TipDocument + "\" of series \"" + key.SerieDocument +
                       "\" numbered \"" + key.NumarDocument + "\"");
    };
    if (!out) {
        if (!DocumentStore(db_).document(key)) return missing();
        const auto file = action.show(key, DocumentPdf::Flow::Mail);
        if (!file) return refused("the PDF could not be written");
        out_ << file->string() << '\n';
        return CliApplication::kDone;
    }
    try {
        if (!action.write(key, *out)) return missing();
    } catch (const std::runtime_error& e) {
        return refused(std::string("the PDF could not be written: ") + e.what());
    }
    out_ << *out << '\n';
    return CliApplication::kDone;
}

int DocumentCommand::pdfAll(const DocumentPdf::Place& place, const std::optional<std::string>& type,
                            const std::string& outDir) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir)) {
        return refused("\"" + outDir + "\" is not a folder that can be written");
    }
    DocumentPdf action(db_, prompter_, clock_, place);
    const std::vector<std::int64_t> ids = DocumentStore(db_).documentIds(type.value_or(""));
    int failed = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        err_ << "document " << (i + 1) << " / " << ids.size() << '\n';
        try {
            if (const auto file = action.writeInto(ids[i], outDir)) out_ << file->string() << '\n';
        } catch (const std::runtime_error& e) {
            err_ << "quorint-cli: document ID " << ids[i] << " was not written: " << e.what()
                 << '\n';
            ++failed;
        }
    }
    return failed == 0 ? CliApplication::kDone : CliApplication::kRefused;
}

}  // namespace quorint

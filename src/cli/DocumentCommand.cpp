#include "cli/DocumentCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/documents/series/SeriesModel.h"
#include "core/documents/series/SeriesNumbering.h"
#include "core/nomenclators/ClientRow.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

constexpr std::array kClientColumns = {
    std::pair{"ClientSediu", &ClientRow::ClientSediu},
    std::pair{"ClientJudet", &ClientRow::ClientJudet},
    std::pair{"ClientCodFiscal", &ClientRow::ClientCodFiscal},
    std::pair{"ClientNrRegCom", &ClientRow::ClientNrRegCom},
    std::pair{"ClientIban", &ClientRow::ClientIban},
    std::pair{"ClientBanca", &ClientRow::ClientBanca},
    std::pair{"ClientTelefon", &ClientRow::ClientTelefon},
    std::pair{"ClientEmail", &ClientRow::ClientEmail},
    std::pair{"ClientObservatii", &ClientRow::ClientObservatii},
};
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
    return contains(kOtherColumns, name) ||
           std::any_of(kClientColumns.begin(), kClientColumns.end(),
                       [name](const auto& column) { return column.first == name; });
}

// A value as it would be typed into its box: a text, or a number written as JSON writes it.
std::optional<std::string> typed(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    return std::nullopt;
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

std::string parseLine(const Json& object, DocumentCommand::Draft::Line& line) {
    if (!object.is_object()) return "each of \"lines\" must be an object";
    for (const auto& [key, value] : object.items()) {
        if (key == "ProdusPretUnitarIncExcTVA") {
            if (value != "da" && value != "nu") {
                return "ProdusPretUnitarIncExcTVA must be \"da\" or \"nu\"";
            }
            line.includesVat = value == "da";
            continue;
        }
        if (!contains(kLineColumns, key)) return "unknown key \"" + key + "\" in a line";
        const auto text = typed(value);
        if (!text) return "\"" + key + "\" must be a text or a number";
        line.fields.emplace_back(key, *text);
    }
    return {};
}

std::string fieldOf(const std::vector<std::pair<std::string, std::string>>& fields,
                    std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return {};
}

bool has(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view name) {
    return std::any_of(fields.begin(), fields.end(),
                       [name](const auto& field) { return field.first == name; });
}

Json jsonOf(const DocumentStore::Columns& columns) {
    Json object = Json::object();
    for (const auto& column : columns) {
        object[column.name] = column.value ? Json(*column.value) : Json(nullptr);
    }
    return object;
}

}  // namespace

std::string DocumentCommand::parse(const std::string& json, Draft& draft) {
    const Json object = Json::parse(json, nullptr, false);
    if (object.is_discarded()) return "the document is not valid JSON";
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
        const bool known = key == "TipDocument" || key == "SerieDocument" ||
                           key == "DataDocument" || key == "ScadentaDocument" ||
                           key == "NrZileScadenta" || isDocumentColumn(key);
        if (!known) return "unknown key \"" + key + "\"";
        const auto text = typed(value);
        if (!text) return "\"" + key + "\" must be a text or a number";
        if (key == "TipDocument") {
            draft.type = *text;
        } else if (key == "SerieDocument") {
            draft.series = *text;
        } else if (key == "DataDocument") {
            draft.date = *text;
        } else if (key == "ScadentaDocument") {
            draft.dueDate = *text;
        } else if (key == "NrZileScadenta") {
            draft.dueDays = *text;
        } else {
            draft.fields.emplace_back(key, *text);
        }
    }
    if (!contains(kTypes, draft.type)) {
        return "TipDocument must be one of \"Factura\", \"Proforma\", \"Aviz\"";
    }
    if (draft.dueDate && draft.dueDays) {
        return "give ScadentaDocument or NrZileScadenta, not both";
    }
    for (const auto& date : {draft.date, draft.dueDate}) {
        if (date && !dateOf(*date)) return "dates are written YYYY-MM-DD, not \"" + *date + "\"";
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

int DocumentCommand::create(const Draft& draft) {
    DocumentEditor editor(db_, clock_, prompter_);
    SeriesModel& series = editor.series();
    PartiesModel& parties = editor.parties();
    LinesModel& lines = editor.lines();
    RegistrationModel& registration = editor.registration();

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

    if (has(draft.fields, "ClientNume"))
        parties.client().setName(fieldOf(draft.fields, "ClientNume"));
    for (const auto& [column, member] : kClientColumns) {
        if (has(draft.fields, column))
            parties.client().details().*member = fieldOf(draft.fields, column);
    }
    if (has(draft.fields, "EmitentNume"))
        parties.issuer().setName(fieldOf(draft.fields, "EmitentNume"));
    if (has(draft.fields, "EmitentCNP"))
        parties.issuer().setCNP(fieldOf(draft.fields, "EmitentCNP"));
    if (has(draft.fields, "DelegatNume"))
        parties.delegate().setName(fieldOf(draft.fields, "DelegatNume"));
    if (has(draft.fields, "DelegatCI"))
        parties.delegate().setCI(fieldOf(draft.fields, "DelegatCI"));
    if (has(draft.fields, "DelegatAuto"))
        parties.delegate().setAuto(fieldOf(draft.fields, "DelegatAuto"));
    if (has(draft.fields, "Observatii"))
        parties.observations().setText(fieldOf(draft.fields, "Observatii"));
    if (has(draft.fields, "AvizNr")) registration.setAvizNr(fieldOf(draft.fields, "AvizNr"));

    if (draft.date) parties.dates().setDocumentDate(*dateOf(*draft.date));
    if (draft.dueDays && !parties.dates().setDueDays(*draft.dueDays)) {
        return refused("NrZileScadenta takes at most three digits, not \"" + *draft.dueDays + "\"");
    }
    if (draft.dueDate) parties.dates().setDueDate(*dateOf(*draft.dueDate));

    for (std::size_t i = 0; i < draft.lines.size(); ++i) {
        const Draft::Line& line = draft.lines[i];
        editor.setProdus(fieldOf(line.fields, "ProdusDenumire"));
        lines.setUM(fieldOf(line.fields, "ProdusUM"));
        lines.setCantitate(fieldOf(line.fields, "ProdusCantitate"));
        lines.setPretUM(fieldOf(line.fields, "ProdusPretUnitar"));
        if (line.includesVat) lines.setPretIncTVA(*line.includesVat);
        if (has(line.fields, "ProdusCotaTVA") &&
            !lines.selectCotaTVA(fieldOf(line.fields, "ProdusCotaTVA"))) {
            return refused("line " + std::to_string(i + 1) + ": the company has no VAT rate \"" +
                           fieldOf(line.fields, "ProdusCotaTVA") + "\"");
        }
        if (!lines.Adauga().done) return refused("line " + std::to_string(i + 1) + " was refused");
    }

    if (!editor.cmdInregistrare_Click().done) {
        return refused("the document was not registered");
    }
    out_ << series.documentType() << '\t' << series.selectedSeries() << '\t' << series.number()
         << '\n';
    return CliApplication::kDone;
}

int DocumentCommand::show(const std::string& type, const std::string& series,
                          const std::string& number, bool json) {
    const auto stored = DocumentStore(db_).find({type, series, number});
    if (!stored) {
        return refused("no document \"" + type + "\" of series \"" + series + "\" numbered \"" +
                       number + "\"");
    }
    if (json) {
        Json object = jsonOf(stored->document);
        object["lines"] = Json::array();
        for (const auto& line : stored->lines) object["lines"].push_back(jsonOf(line));
        out_ << object.dump(2) << '\n';
        return CliApplication::kDone;
    }
    const auto print = [this](const DocumentStore::Columns& columns) {
        for (const auto& column : columns) {
            out_ << column.name << '\t' << column.value.value_or("") << '\n';
        }
    };
    print(stored->document);
    for (const auto& line : stored->lines) {
        out_ << '\n';
        print(line);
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
        if (!DocumentStore(db_).find(key)) return missing();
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

/*
 * Drives the CSV import window for clients or products. A file is loaded into an ImportSource,
 * each nomenclator field is mapped to a column, and Importa hands the source and mapping to
 * ClientImport or ProductImport, which check every row and write only when no row has a fault.
 * Changing the file, encoding or separator reads the table again and redoes the mapping by header
 * names, so columns the user picked by hand are dropped. Every refusal goes to the Prompter as a
 * message and returns false, and the summary of the last successful write is kept for
 * summaryLines.
 */
#include "core/nomenclators/import/NomenclatorImportModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/configuration/SupplierStore.h"
#include "core/nomenclators/import/ClientImport.h"
#include "core/nomenclators/import/ProductImport.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// Joins with ", ": {"a","b","c"} gives "a, b, c", and an empty list gives an empty string.
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

// fields() in the initializer depends on kind_, which is declared before mapping_, so mapping_
// gets one empty slot per field and can be indexed before any file is opened; a runtime_error from
// the supplier store leaves platitorTVA_ false instead of failing construction.
NomenclatorImportModel::NomenclatorImportModel(Database& db, Prompter& prompter, Kind kind)
    : db_(db), prompter_(prompter), kind_(kind), mapping_(fields().size()) {
    try {
        platitorTVA_ = SupplierStore(db_).load().FurnizorPlatitorTVA == false;
    } catch (const std::runtime_error&) {
        platitorTVA_ = false;
    }
}

std::string NomenclatorImportModel::caption() const {
    return kind_ == Kind::Clienti ? "Import clienti din CSV" : "Import produse din CSV";
}

// A cancelled dialog returns false with no message; a chosen file goes through Deschide, which
// tells its own failures.
bool NomenclatorImportModel::Alege_Fisier() {
    const std::optional<std::string> chosen =
        prompter_.chooseOpenFile("Alegeti fisierul CSV", kFileFilter);
    if (!chosen) return false;
    return Deschide(*chosen);
}

bool NomenclatorImportModel::Deschide(const std::filesystem::path& file) {
    ImportSource source;
    // The file is read into a local and moved in only on success, so a file that cannot be read
    // leaves the previous file, table and mapping in place.
    if (const std::string problem = source.load(file); !problem.empty()) return refuse(problem);
    source_ = std::move(source);
    file_ = file;
    // The summary of a previous import belongs to the previous file.
    summary_.reset();
    mapByHeader();
    return true;
}

// A function-local static, built once on first call and shared by every caller.
const std::vector<CsvEncoding::Encoding>& NomenclatorImportModel::encodings() {
    static const std::vector<CsvEncoding::Encoding> all{CsvEncoding::Encoding::Utf8,
                                                        CsvEncoding::Encoding::Windows1250,
                                                        CsvEncoding::Encoding::Windows1252};
    return all;
}

void NomenclatorImportModel::setEncoding(CsvEncoding::Encoding encoding) {
    source_.setEncoding(encoding);
    mapByHeader();
}

// Any character other than ';' or ',' is named "tab".
std::string NomenclatorImportModel::separatorName(char separator) {
    switch (separator) {
        case ';':
            return "punct si virgula (;)";
        case ',':
            return "virgula (,)";
        default:
            return "tab";
    }
}

// Another separator can change the header, so the mapping is rebuilt from the header names and
// columns chosen by hand are lost.
void NomenclatorImportModel::setSeparator(char separator) {
    source_.setSeparator(separator);
    mapByHeader();
}

const std::vector<ImportField>& NomenclatorImportModel::fields() const {
    return kind_ == Kind::Clienti ? ImportFields::clients() : ImportFields::products();
}

// For products, whether the VAT-rate field is required follows platitorTVA_ instead of the field
// table; every other field uses its table flag, and field must be below fields().size().
bool NomenclatorImportModel::required(std::size_t field) const {
    if (kind_ == Kind::Produse && field == ImportFields::CotaTVA) return platitorTVA_;
    return fields()[field].required;
}

// A field or column out of range is ignored without a message; nullopt clears the field.
void NomenclatorImportModel::map(std::size_t field, std::optional<std::size_t> column) {
    if (field < mapping_.size() && (!column || *column < header().size())) {
        mapping_[field] = column;
    }
}

bool NomenclatorImportModel::mapByName(std::string_view field, std::string_view column) {
    // A file that gives no table has no columns to name.
    if (!problem().empty()) return refuse(problem());
    const std::vector<ImportField>& all = fields();
    const std::string fieldKey = ImportFields::headerKey(field);
    // The field matches by its name or its caption, both compared through ImportFields::headerKey;
    // the first field that matches wins.
    const auto named = std::find_if(all.begin(), all.end(), [&](const ImportField& candidate) {
        return ImportFields::headerKey(candidate.name) == fieldKey ||
               ImportFields::headerKey(candidate.caption) == fieldKey;
    });
    // A name whose key is empty is refused too, so a blank field name never matches.
    if (fieldKey.empty() || named == all.end()) {
        std::vector<std::string> names;
        for (const ImportField& candidate : all) names.emplace_back(candidate.name);
        return refuse("Campul \"" + std::string(field) +
                      "\" nu exista; campurile sunt: " + listed(names) + ".");
    }
    const auto fieldIndex = static_cast<std::size_t>(named - all.begin());
    const std::string_view wanted = AsciiText::trimWhitespace(column);
    // A blank column after trimming clears the field's mapping instead of refusing.
    if (wanted.empty()) {
        mapping_[fieldIndex].reset();
        return true;
    }
    // Three lookups in turn, each only when the previous found nothing: exact header text, then
    // headers with the same headerKey, then a column number.
    std::vector<std::size_t> found;
    for (std::size_t c = 0; c < header().size(); ++c) {
        if (header()[c] == wanted) found.push_back(c);
    }
    if (found.empty()) {
        const std::string key = ImportFields::headerKey(wanted);
        for (std::size_t c = 0; c < header().size(); ++c) {
            if (!key.empty() && ImportFields::headerKey(header()[c]) == key) found.push_back(c);
        }
    }
    // At most four digits, so stoul cannot overflow; with five columns "3" maps to index 2, while
    // "0" or "9" find nothing.
    if (found.empty() && wanted.find_first_not_of("0123456789") == std::string_view::npos &&
        wanted.size() <= 4) {
        const std::size_t number = std::stoul(std::string(wanted));
        if (number >= 1 && number <= header().size()) found.push_back(number - 1);
    }
    // Several headers matching the same way are ambiguous; the message asks for the number, which
    // is only tried when no header matches.
    if (found.size() > 1) {
        return refuse("Mai multe coloane se numesc \"" + std::string(wanted) +
                      "\"; alegeti-o dupa numar (1 pentru prima).");
    }
    if (found.empty()) {
        std::vector<std::string> names;
        for (std::size_t c = 0; c < header().size(); ++c) names.push_back(columnName(c));
        return refuse("Fisierul nu are coloana \"" + std::string(wanted) +
                      "\"; coloanele sunt: " + listed(names) + ".");
    }
    mapping_[fieldIndex] = found.front();
    return true;
}

// Refusals come in this order: no file, no table, no rows under the header, then the first
// required field without a column.
bool NomenclatorImportModel::Importa() {
    if (!loaded()) return refuse("Alegeti fisierul de importat !");
    if (!problem().empty()) return refuse(problem());
    if (rows().empty()) return refuse("Fisierul nu are niciun rand sub antet.");
    for (std::size_t field = 0; field < fields().size(); ++field) {
        if (required(field) && !mapping_[field]) {
            return refuse("Alegeti coloana campului \"" + std::string(fields()[field].caption) +
                          "\" !");
        }
    }
    // check fills problems and write runs only when it is empty, so a single faulty cell keeps
    // every row out.
    std::vector<std::string> problems;
    try {
        if (kind_ == Kind::Clienti) {
            ClientImport::Checked checked = ClientImport::check(source_, mapping_);
            problems = std::move(checked.problems);
            if (problems.empty()) summary_ = ClientImport(db_).write(checked.candidates);
        } else {
            // ProductImport is kept in a local because check and write are members using the VAT
            // flag and rate items its constructor reads, whereas ClientImport::check is called on
            // the class.
            ProductImport import(db_);
            ProductImport::Checked checked = import.check(source_, mapping_);
            problems = std::move(checked.problems);
            if (problems.empty()) summary_ = import.write(checked.candidates);
        }
    } catch (const std::runtime_error&) {
        prompter_.showMessage(MessageIcon::Error,
                              "Importul nu a putut fi salvat; nu s-a importat nimic.", caption());
        return false;
    }
    if (problems.empty()) return true;
    std::string text = "Importul a fost refuzat; nu s-a importat nimic. Corectati fisierul:\n";
    // At most kProblemsShown faults are listed: with 25 problems, 20 lines follow and "... si inca
    // 5." closes the text.
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
        text += "\n" + problems[i];
    }
    if (problems.size() > kProblemsShown) {
        text += "\n... si inca " + std::to_string(problems.size() - kProblemsShown) + ".";
    }
    prompter_.showMessage(MessageIcon::Warning, text, caption());
    return false;
}

// Empty before a successful import. With 3 clients imported and row 7 skipped, the lines are
// "Clienti importati: 3; sariti ca dubluri: 1." and then "Randul 7: <name> - <reason>".
std::vector<std::string> NomenclatorImportModel::summaryLines() const {
    if (!summary_) return {};
    const bool clients = kind_ == Kind::Clienti;
    std::vector<std::string> lines{
        (clients ? "Clienti importati: " : "Produse importate: ") +
        std::to_string(summary_->imported) + "; " + (clients ? "sariti" : "sarite") +
        " ca dubluri: " + std::to_string(summary_->skipped.size()) + "."};
    for (const ImportSummary::Skipped& skipped : summary_->skipped) {
        lines.push_back("Randul " + std::to_string(skipped.row) + ": " + skipped.name + " - " +
                        skipped.reason);
    }
    return lines;
}

// The whole mapping is replaced, including choices made through map or mapByName.
void NomenclatorImportModel::mapByHeader() { mapping_ = ImportFields::match(fields(), header()); }

// Shown with the Information icon; it always returns false, so callers return its result directly.
bool NomenclatorImportModel::refuse(const std::string& text) {
    prompter_.showMessage(MessageIcon::Information, text, caption());
    return false;
}

}  // namespace quorint

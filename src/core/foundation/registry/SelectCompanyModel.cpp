/*
 * Builds the company selection list from the regular files directly in the home folder's db/
 * folder, and acts on its rows. RefreshList turns each *.ini there (but Demo.ini and the stray
 * *.db.ini) into a row named from its Main/FurnizorNume setting, sorted and numbered, placed
 * between a leading demo row and a trailing add row; Load first deletes the strays. popupMenu,
 * Deschide and Sterge take an index into that list as last built. Deschide records the chosen
 * fiscal code for currentCompany, and Sterge renames the company's two files aside and rebuilds
 * the list.
 */
#include "core/foundation/registry/SelectCompanyModel.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/foundation/settings/Setting.h"
#include "core/platform/LocalDate.h"
#include "core/text/RomanianOrder.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuorint = "Quorint";
constexpr const char* kQuestionDelete = "STERGETI ACEASTA FIRMA ?";
constexpr const char* kQuestionContinue =
    "SE VOR STERGE TOATE DOCUMENTELE EMISE, NOMENCLATOARELE DE PRODUSE SI CLIENTI CE TIN DE "
    "ACEASTA FIRMA. \r\n\r\nCONTINUATI ?";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Settings files that once stood beside a database of the old layout; opening the window
// removes them, and no list shows them.
bool isStray(const std::string& fileName) { return endsWith(fileName, ".db.ini"); }

// The regular files directly in db/; an unreadable or missing folder is an empty registry.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // An error opening the folder or moving to the next entry ends the loop and returns what was
    // gathered so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not a regular file and is skipped.
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    return files;
}

}  // namespace

SelectCompanyModel::SelectCompanyModel(HomeFolder home, Prompter& prompter, const Clock& clock)
    : home_(std::move(home)), prompter_(prompter), clock_(clock) {}

CurrentCompany SelectCompanyModel::companyFor(const HomeFolder& home, const std::string& cui) {
    CurrentCompany company;
    company.cui = cui;
    company.databaseFileName = cui + ".db";
    company.localDatabasePath = home.companyDatabase(cui);
    company.settingsFile = home.companySettings(cui);
    return company;
}

bool SelectCompanyModel::Load() {
    for (const auto& file : filesIn(home_.db())) {
        if (isStray(file.filename().string())) {
            std::error_code ec;
            // A file that cannot be removed is left in place without any message; RefreshList
            // skips it all the same.
            fs::remove(file, ec);
        }
    }
    RefreshList();
    return rows_.size() == 2;
}

void SelectCompanyModel::RefreshList() {
    std::vector<CompanyRow> companies;
    for (const auto& file : filesIn(home_.db())) {
        const std::string fileName = file.filename().string();
        // Demo.ini is skipped here because the demo row is added separately below.
        if (!endsWith(fileName, ".ini") || fileName == "Demo.ini" || isStray(fileName)) continue;
        CompanyRow row;
        // The fiscal code is the name up to the first dot: "12345.ini" gives "12345".
        row.cui = fileName.substr(0, fileName.find('.'));
        row.name = Setting::read(file, "Main", "FurnizorNume");
        companies.push_back(std::move(row));
    }
    // The directory order is arbitrary, so equal names fall back on the fiscal code to keep
    // the numbering the same from one start to the next.
    std::sort(companies.begin(), companies.end(), [](const CompanyRow& a, const CompanyRow& b) {
        const int order = RomanianOrder::compare(a.name, b.name);
        // Fiscal codes compare as strings, so among equal names "10" comes before "9".
        return order != 0 ? order < 0 : a.cui < b.cui;
    });
    for (std::size_t i = 0; i < companies.size(); ++i) {
        companies[i].number = std::to_string(i + 1);
    }

    // The list is rebuilt whole, which leaves any pointer rowAt returned earlier pointing at
    // cleared storage.
    rows_.clear();
    CompanyRow demo;
    demo.name = kDemoName;
    demo.cui = kDemoCui;
    demo.isDemo = true;
    rows_.push_back(std::move(demo));
    rows_.insert(rows_.end(), std::make_move_iterator(companies.begin()),
                 std::make_move_iterator(companies.end()));
    // The add row keeps an empty fiscal code, which is how Deschide tells it apart from a company.
    CompanyRow add;
    add.name = kAddRowName;
    add.isAddRow = true;
    rows_.push_back(std::move(add));
}

const CompanyRow* SelectCompanyModel::rowAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

std::vector<SelectCompanyModel::MenuEntry> SelectCompanyModel::popupMenu(int row) const {
    const CompanyRow* r = rowAt(row);
    if (r == nullptr) return {};
    if (r->isAddRow) return {MenuEntry::AdaugaFirma};
    if (r->isDemo) return {MenuEntry::Deschide, MenuEntry::Separator, MenuEntry::AdaugaFirma};
    return {MenuEntry::Deschide, MenuEntry::Separator, MenuEntry::Sterge, MenuEntry::Separator,
            MenuEntry::AdaugaFirma};
}

bool SelectCompanyModel::Deschide(int row) {
    const CompanyRow* r = rowAt(row);
    if (r == nullptr) return false;
    // Only the add row has no fiscal code here; the demo row carries "Demo" and opens like any
    // company.
    if (r->cui.empty()) {
        prompter_.showMessage(MessageIcon::Error, "Selectati o firma din lista !",
                              "Selectie firma");
        return false;
    }
    companySelected_ = true;
    cuiSelected_ = r->cui;
    loadingCaption_ = "Se incarca: " + r->name;
    return true;
}

bool SelectCompanyModel::Sterge(int row) {
    const CompanyRow* r = rowAt(row);
    if (r == nullptr || r->isAddRow || r->cui.empty()) return false;
    if (r->isDemo) {
        prompter_.showMessage(MessageIcon::Information, "Firma demo nu poate fi stearsa !",
                              kQuorint);
        return false;
    }
    // Copied because RefreshList below clears rows_, which r points into.
    const std::string cui = r->cui;
    // Both questions are always asked, whatever the first answer.
    const bool first = prompter_.askYesNo(MessageIcon::Warning, kQuestionDelete, kQuorint);
    const bool second = prompter_.askYesNo(MessageIcon::Warning, kQuestionContinue, kQuorint);
    if (!first || !second) return false;

    moveAside(cui, ".ini", "_ini_");
    moveAside(cui, ".db", "_db_");
    RefreshList();
    // The answer follows the .ini file only: a company whose .ini was moved counts as gone even
    // when its .db could not be.
    return std::none_of(rows_.begin(), rows_.end(),
                        [&cui](const CompanyRow& listed) { return listed.cui == cui; });
}

void SelectCompanyModel::moveAside(const std::string& cui, const std::string& extension,
                                   const std::string& infix) const {
    const fs::path from = home_.db() / (cui + extension);
    // For example, cui "12345" moves 12345.ini to "12345_ini_" followed by the stamp, and 12345.db
    // to "12345_db_" followed by a stamp taken again.
    const fs::path to = home_.db() / (cui + infix + stamp());
    std::error_code ec;
    // A second deletion within the same second must not overwrite the first one's files:
    // nothing is ever deleted.
    if (fs::exists(to, ec) || ec) return;
    // A failed rename is not reported here; Sterge sees its effect only through the rebuilt list.
    fs::rename(from, to, ec);
}

std::string SelectCompanyModel::stamp() const { return LocalDate::stamp(clock_); }

CurrentCompany SelectCompanyModel::currentCompany() const {
    // Uses the fiscal code last recorded by Deschide.
    return companyFor(home_, cuiSelected_);
}

}  // namespace quorint

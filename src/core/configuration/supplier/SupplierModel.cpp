/*
 * Edits the supplier data and its bank accounts. The text fields live in fields_ in kFields order,
 * which maps each Field value to its column, length limit and SupplierRow member, so the Field
 * enum and this table must keep the same order. Populeaza_Campuri_Furnizor loads the fields and
 * records the fiscal code. Salvare and offerSaveOnClose refuse a changed fiscal code, and save
 * lays the fields over a freshly read row. Accounts are edited in accounts_ and written all at
 * once by writeAccounts; the five extra account texts are written one block at a time.
 */
#include "core/configuration/supplier/SupplierModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/configuration/SupplierStore.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/foundation/settings/Setting.h"
#include "core/mail/EmailValidator.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

// One text column: its name, the longest text it takes, and the SupplierRow member holding it.
struct FieldColumn {
    std::string_view column;
    std::size_t limit;
    std::string SupplierRow::*member;
};

// Indexed by Field value through fieldColumn; kFieldCount entries.
constexpr std::array<FieldColumn, SupplierModel::kFieldCount> kFields{{
    {"FurnizorNume", 250, &SupplierRow::FurnizorNume},
    {"FurnizorSediu", 250, &SupplierRow::FurnizorSediu},
    {"FurnizorJudet", 250, &SupplierRow::FurnizorJudet},
    {"FurnizorCodFiscal", 45, &SupplierRow::FurnizorCodFiscal},
    {"FurnizorNrRegCom", 45, &SupplierRow::FurnizorNrRegCom},
    {"FurnizorCapitalSoc", 45, &SupplierRow::FurnizorCapitalSoc},
    {"FurnizorTelefon", 95, &SupplierRow::FurnizorTelefon},
    {"FurnizorEmail", 95, &SupplierRow::FurnizorEmail},
    {"FurnizorWeb", 95, &SupplierRow::FurnizorWeb},
    {"FurnizorPunctLucru", 250, &SupplierRow::FurnizorPunctLucru},
    {"FurnizorWatermark", 250, &SupplierRow::FurnizorWatermark},
}};

constexpr std::size_t kAccountLimit = 125;
// Limit of each extra account text, one more than for the IBAN and bank boxes.
constexpr std::size_t kExtraAccountLimit = 126;
// The FurnizorContIbanActiv text of the active account; other rows hold an empty string.
constexpr const char* kActive = "Activ";

const FieldColumn& fieldColumn(SupplierModel::Field field) {
    return kFields[static_cast<std::size_t>(field)];
}

// The search resumes after the inserted text, so a replacement is never rescanned: "a&&&&b"
// becomes "a&&b".
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The fiscal code as the check compares it: an "RO" prefix and blanks may come and go.
std::string comparable(std::string_view code) {
    std::string kept;
    for (const char c : code) {
        if (c != 'r' && c != 'R' && c != 'o' && c != 'O' && c != ' ') kept += c;
    }
    return kept;
}

}  // namespace

std::string_view SupplierModel::columnOf(Field field) { return fieldColumn(field).column; }

std::size_t SupplierModel::limitOf(Field field) { return fieldColumn(field).limit; }

SupplierModel::SupplierModel(Database& db, Prompter& prompter, std::filesystem::path settingsFile)
    : db_(db), prompter_(prompter), settingsFile_(std::move(settingsFile)) {}

void SupplierModel::Populeaza_Campuri_Furnizor() {
    try {
        const SupplierRow row = SupplierStore(db_).load();
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            const std::string& stored = row.*kFields[i].member;
            // An empty stored column leaves the field showing what it held before.
            if (!stored.empty()) fields_[i] = stored;
        }
        std::string& name = fields_[static_cast<std::size_t>(Field::FurnizorNume)];
        // The stored "&&" is shown as a single "&".
        name = replaceAll(name, "&&", "&");
        // Stored inverted: 0 is "Da", anything else (NULL too) "Nu".
        platitorTVA_ = row.FurnizorPlatitorTVA == false;
        tvaLaIncasare_ = row.FurnizorTvaLaIncasare == false;
    } catch (const std::runtime_error&) {
        // The fields keep what they show.
    }
    // Recorded even after a failed read, from whatever the field shows.
    loadedFiscalCode_ = text(Field::FurnizorCodFiscal);
}

void SupplierModel::loadAccounts() {
    try {
        accounts_.clear();
        for (SupplierAccountRow& row : SupplierStore(db_).accounts()) {
            // Rows with an empty IBAN are dropped.
            if (!row.FurnizorIban.empty()) accounts_.push_back(std::move(row));
        }
    } catch (const std::runtime_error&) {
        // An empty list.
    }
    try {
        extra_ = SupplierStore(db_).extraAccounts();
    } catch (const std::runtime_error&) {
        extra_ = {};
    }
}

const std::string& SupplierModel::text(Field field) const {
    return fields_[static_cast<std::size_t>(field)];
}

void SupplierModel::setText(Field field, std::string_view text) {
    // Typed text is cut to the column's limit.
    fields_[static_cast<std::size_t>(field)] = CharacterLimit::apply(text, limitOf(field)).text;
}

bool SupplierModel::emailLooksValid() const {
    return EmailValidator::EmailValidator_mdl(text(Field::FurnizorEmail));
}

bool SupplierModel::fiscalCodeUnchanged() {
    // A loaded "RO123" and a typed "123" count as unchanged; any real change shows the error and
    // returns false.
    if (comparable(text(Field::FurnizorCodFiscal)) == comparable(loadedFiscalCode_)) return true;
    prompter_.showMessage(MessageIcon::Error,
                          "CUI-ul furnizor nu poate fi modificat. Pentru a utiliza alt CUI, "
                          "trebuie sa adaugati o firma noua in program.",
                          "Eroare salvare CUI furnizor");
    return false;
}

SupplierRow SupplierModel::rowOfFields() const {
    // Columns the tab does not show keep their values: when they cannot be read, nothing is
    // saved rather than blanks over them.
    SupplierRow row = SupplierStore(db_).load();
    // Every field is written, empty ones too; the name is stored as shown, with no "&" doubled
    // back.
    for (std::size_t i = 0; i < kFieldCount; ++i) row.*kFields[i].member = fields_[i];
    // The inversion back: "Da" is stored as false.
    row.FurnizorPlatitorTVA = !platitorTVA_;
    row.FurnizorTvaLaIncasare = !tvaLaIncasare_;
    return row;
}

bool SupplierModel::save() {
    try {
        SupplierStore(db_).save(rowOfFields());
    } catch (const std::runtime_error& error) {
        prompter_.showMessage(
            MessageIcon::Error,
            std::string("Datele furnizorului nu au fost salvate.\n\n") + error.what(),
            "Eroare la salvare");
        return false;
    }
    // The company list reads the name from the settings file: a name it refuses is told.
    const bool named =
        Setting::write(settingsFile_, "Main", "FurnizorNume", text(Field::FurnizorNume), prompter_);
    // The reload shows what was stored and records the saved fiscal code as the new reference.
    Populeaza_Campuri_Furnizor();
    return named;
}

SupplierModel::SaveOutcome SupplierModel::Salvare() {
    // A default SaveOutcome means nothing was saved.
    if (!fiscalCodeUnchanged()) return {};
    if (!save()) return {};
    prompter_.showMessage(MessageIcon::Information, "Datele furnizorului au fost salvate !",
                          "Date salvate");
    SaveOutcome outcome{.saved = true};
    // Accounts are offered only while none are listed.
    if (accounts_.empty()) {
        outcome.configureAccounts = prompter_.askYesNo(
            MessageIcon::Question, "Configurati si conturile bancare ale furnizorului ?",
            "Configurare conturi bancare furnizor");
    }
    return outcome;
}

bool SupplierModel::changedSinceStored() {
    SupplierRow stored;
    std::vector<std::string> nulls;
    try {
        SupplierStore store(db_);
        stored = store.load();
        nulls = store.nullTextColumns();
    } catch (const std::runtime_error&) {
        // A read failure counts as unchanged, so closing is not held up.
        return false;
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // A NULL column is skipped: an empty stored value never replaces the field's text on load,
        // so the two cannot be compared.
        if (std::find(nulls.begin(), nulls.end(), kFields[i].column) != nulls.end()) continue;
        std::string shown = stored.*kFields[i].member;
        if (i == static_cast<std::size_t>(Field::FurnizorNume)) {
            shown = replaceAll(shown, "&&", "&");
        }
        if (fields_[i] != shown) return true;
    }
    // "Da" matches only a stored false and "Nu" only a stored true, so a NULL option always counts
    // as changed.
    const auto optionChanged = [](bool da, std::optional<bool> column) {
        return da ? column != false : column != true;
    };
    return optionChanged(platitorTVA_, stored.FurnizorPlatitorTVA) ||
           optionChanged(tvaLaIncasare_, stored.FurnizorTvaLaIncasare);
}

bool SupplierModel::offerSaveOnClose() {
    if (!changedSinceStored()) return true;
    if (!prompter_.askYesNo(MessageIcon::Question,
                            "Au fost modificate datele furnizorului, doriti sa le salvati ?",
                            "Salvare date furnizor")) {
        return true;
    }
    // The only case that returns false: the fiscal code changed.
    if (!fiscalCodeUnchanged()) return false;
    // Its result is not checked; save shows its own failures.
    save();
    return true;
}

void SupplierModel::setIban(std::string_view text) {
    iban_ = CharacterLimit::apply(text, kAccountLimit).text;
}

void SupplierModel::setBanca(std::string_view text) {
    banca_ = CharacterLimit::apply(text, kAccountLimit).text;
}

SupplierModel::Outcome SupplierModel::AdaugaCont() {
    if (iban_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Completati contul IBAN !", "IBAN");
        return {.focus = Focus::Iban};
    }
    if (banca_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Completati banca !", "Banca");
        return {.focus = Focus::Banca};
    }
    // The first account added becomes active; std::exchange empties both boxes for the next entry.
    accounts_.push_back({.FurnizorContIbanActiv = accounts_.empty() ? kActive : "",
                         .FurnizorIban = std::exchange(iban_, {}),
                         .FurnizorBanca = std::exchange(banca_, {})});
    return {.done = true};
}

void SupplierModel::selectAccount(std::size_t row) {
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        // Exactly one row is marked active; a row out of range clears every mark.
        accounts_[i].FurnizorContIbanActiv = i == row ? kActive : "";
    }
}

bool SupplierModel::accountDeletable(std::size_t row) const {
    // Only a row in range with a bank name can be deleted.
    return row < accounts_.size() && !accounts_[row].FurnizorBanca.empty();
}

bool SupplierModel::StergeCont(std::size_t row) {
    if (row >= accounts_.size()) return false;
    // Only the active account asks for confirmation.
    if (!accounts_[row].FurnizorContIbanActiv.empty() &&
        !prompter_.askYesNo(MessageIcon::Question, "Stergeti contul IBAN ?", "Stergere cont")) {
        return false;
    }
    accounts_.erase(accounts_.begin() + static_cast<std::ptrdiff_t>(row));
    return true;
}

void SupplierModel::writeAccounts() {
    try {
        // The whole list replaces the stored accounts; the reload then shows what is stored,
        // whether or not the write succeeded.
        SupplierStore(db_).replaceAccounts(accounts_);
    } catch (const std::runtime_error&) {
        // The stored accounts stay as they were; the reload shows them.
    }
    loadAccounts();
}

const std::string& SupplierModel::extraAccount(int block) const {
    // Blocks 1..5 map to extra_ indices 0..4.
    if (block < 1 || block > 5) throw std::out_of_range("extra account block out of 1..5");
    return extra_[static_cast<std::size_t>(block - 1)];
}

void SupplierModel::setExtraAccount(int block, std::string_view text) {
    if (block < 1 || block > 5) throw std::out_of_range("extra account block out of 1..5");
    std::string limited = CharacterLimit::apply(text, kExtraAccountLimit).text;
    try {
        SupplierStore(db_).saveExtraAccount(block, limited);
    } catch (const std::runtime_error&) {
        // Shown, not stored: the next loading shows what the file holds.
    }
    // Kept in extra_ even when the write failed.
    extra_[static_cast<std::size_t>(block - 1)] = std::move(limited);
}

}  // namespace quorint

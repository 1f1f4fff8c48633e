/*
 * Keeps the program settings tab and the database-location choice in step with two stores: the
 * settings row and the file-name parts in the company database through SetariStore, and the
 * switches in the company settings file through Setting. Populeaza_setari must run before anything
 * else. It fills values_, saveFirst_, fileNameParts_, colorScheme_ and the network state, and
 * rewrites file keys that hold unexpected text. Each setter then writes at once and updates its
 * cached member only after the write succeeds, so the members mirror what is stored. Network
 * choices go through server_, which turns local and network choices into an explanation for a
 * company on a server; a mode that was written returns Restart.
 */
#include "core/configuration/settings/ProgramSettingsModel.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/configuration/SetariStore.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/pictures/PictureDecoder.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/Prompter.h"
#include "core/text/KeyFilter.h"

namespace quorint {

namespace {

// Characters kept of a typed percentage. If KeyFilter keeps "12.3456" whole, procentAsTyped stores
// "12.34".
constexpr std::size_t kPercentLimit = 5;

// Linear search comparing each element with the string_view, used on the fixed pattern and part
// lists.
template <typename Range>
bool contains(const Range& range, std::string_view value) {
    return std::find(range.begin(), range.end(), value) != range.end();
}

}  // namespace

ProgramSettingsModel::ProgramSettingsModel(Database& db, Prompter& prompter,
                                           PictureDecoder& decoder, CurrentCompany company,
                                           std::filesystem::path imgFolder)
    : db_(db),
      prompter_(prompter),
      decoder_(decoder),
      company_(std::move(company)),
      imgFolder_(std::move(imgFolder)),
      server_(prompter, company_) {}

// Shows the store's exception text under a fixed heading; the caller then returns false and keeps
// its cached values.
void ProgramSettingsModel::refuseSave(const std::runtime_error& error) {
    prompter_.showMessage(MessageIcon::Error,
                          std::string("Setarile nu au fost salvate.\n\n") + error.what(),
                          "Eroare la salvare");
}

bool ProgramSettingsModel::writeSetting(std::string_view section, std::string_view key,
                                        std::string_view value) {
    // Setting::write tells the user itself when the file refuses, so callers only test the result.
    return Setting::write(company_.settingsFile, section, key, value, prompter_);
}

void ProgramSettingsModel::Populeaza_setari() {
    try {
        // A row that cannot be read leaves every column empty, and the defaults below fill the
        // options.
        values_ = SetariStore(db_).loadProgram();
    } catch (const std::runtime_error&) {
        values_ = {};
    }
    // A NULL colour leaves the preselection, "Negru / Gri " and "3 Culori ".
    values_.OptionDoc2Color = values_.OptionDoc2Color.value_or(false);
    values_.OptionChit3Color = values_.OptionChit3Color.value_or(false);
    // Only a stored true stays ticked; NULL and false both become false.
    values_.CheckLocalBackup = values_.CheckLocalBackup == true;
    // Only a stored false stays unticked; NULL becomes ticked.
    values_.CheckEmailBackup = values_.CheckEmailBackup != false;
    // AutoBackup is rewritten on every load to match the database column; the result of the write
    // is not checked.
    writeSetting("Backup", "AutoBackup", *values_.CheckLocalBackup ? "1" : "0");

    std::string saveFirst = Setting::read(company_.settingsFile, "Save", "SaveFirst");
    // Any other text, an absent key included, becomes "1" and is written back, so save-first
    // defaults to on.
    if (saveFirst != "1" && saveFirst != "0") {
        saveFirst = "1";
        writeSetting("Save", "SaveFirst", saveFirst);
    }
    saveFirst_ = saveFirst == "1";

    try {
        fileNameParts_ = SetariStore(db_).loadFileNameParts();
    } catch (const std::runtime_error&) {
        fileNameParts_ = {};
    }
    // Kept as read, without ColorScheme::settled.
    colorScheme_ = Setting::read(company_.settingsFile, "MyQuorint", "Color");

    // Must run before onServer() is asked below, since load sets it.
    server_.load();
    const bool advanced = Setting::read(company_.settingsFile, "DbConnect", "Avansat") == "1";
    networkFrameShown_ = advanced || server_.onServer();
    if (!advanced) {
        // Cleared where set: a key that is not there is empty already.
        for (const char* key : {"Mod", "NetworkPath"}) {
            const std::string value = Setting::read(company_.settingsFile, "DbConnect", key);
            // A company on a server keeps its mode: only moving it back clears it.
            if (!value.empty() && value != CompanyConnection::kServerMode) {
                writeSetting("DbConnect", key, "");
            }
        }
    }
    // Read after the clearing above, so without Avansat a leftover "Retea" reads as local. The
    // path is only read in network mode; a path left under another mode shows empty.
    networkSelected_ = Setting::read(company_.settingsFile, "DbConnect", "Mod") == "Retea";
    networkPath_ =
        networkSelected_ ? Setting::read(company_.settingsFile, "DbConnect", "NetworkPath") : "";
}

// Copies the whole row, sets one column through the member pointer and saves. On failure the copy
// is restored, so a refused setCursAzi(false) leaves the earlier exchange-rate choice showing.
template <typename Value>
bool ProgramSettingsModel::change(Value ProgramSetariRow::*column, Value value) {
    const ProgramSetariRow before = values_;
    values_.*column = std::move(value);
    if (Modifica_setari()) return true;
    values_ = before;
    return false;
}

bool ProgramSettingsModel::Modifica_setari() {
    ProgramSetariRow row = values_;
    // No exchange-rate option selected is saved as today's rate.
    row.OptionCursValutarIeriAzi = row.OptionCursValutarIeriAzi.value_or(true);
    try {
        SetariStore(db_).saveProgram(row);
    } catch (const std::runtime_error& error) {
        refuseSave(error);
        return false;
    }
    // values_ takes the defaulted row only after the save, so an unselected exchange-rate option
    // shows as "azi" from then on.
    values_ = row;
    return true;
}

// An unknown pattern returns false with no message and no write.
bool ProgramSettingsModel::setZecimaleValori(std::string_view pattern) {
    if (!contains(kDecimalPatterns, pattern)) return false;
    return change(&ProgramSetariRow::FormatareZecimale_Valori, std::string(pattern));
}

bool ProgramSettingsModel::setZecimaleCantitati(std::string_view pattern) {
    if (!contains(kDecimalPatterns, pattern)) return false;
    return change(&ProgramSetariRow::FormatareZecimale_Cantitate, std::string(pattern));
}

bool ProgramSettingsModel::setCursAzi(bool azi) {
    return change(&ProgramSetariRow::OptionCursValutarIeriAzi, std::optional<bool>(azi));
}

bool ProgramSettingsModel::setDoc2Negru(bool negru) {
    return change(&ProgramSetariRow::OptionDoc2Color, std::optional<bool>(negru));
}

bool ProgramSettingsModel::setChit3Negru(bool negru) {
    return change(&ProgramSetariRow::OptionChit3Color, std::optional<bool>(negru));
}

bool ProgramSettingsModel::setLocalBackup(bool ticked) {
    return change(&ProgramSetariRow::CheckLocalBackup, std::optional<bool>(ticked));
}

bool ProgramSettingsModel::setEmailBackup(bool ticked) {
    return change(&ProgramSetariRow::CheckEmailBackup, std::optional<bool>(ticked));
}

// Cut after filtering, so dropped characters do not count toward the five.
std::string ProgramSettingsModel::procentAsTyped(std::string_view text) {
    return KeyFilter::typeNumeric(text).substr(0, kPercentLimit);
}

bool ProgramSettingsModel::setProcent(std::string_view text) {
    // The filtered text is stored even when it is empty.
    return change(&ProgramSetariRow::ProcentAdaugatLaCurs, procentAsTyped(text));
}

bool ProgramSettingsModel::setSaveFirst(bool ticked) {
    // Only the settings file holds this switch; the flag, and with it fileNameFrameShown, changes
    // only after the write succeeds.
    if (!writeSetting("Save", "SaveFirst", ticked ? "1" : "0")) return false;
    saveFirst_ = ticked;
    return true;
}

// Index runs 0..2. The same part may be chosen for more than one index. All three parts are saved
// from a copy, so a failed save leaves fileNameParts_ as it was.
bool ProgramSettingsModel::setFileNamePart(std::size_t index, std::string_view part) {
    if (index >= fileNameParts_.size() || !contains(kFileNameParts, part)) return false;
    std::array<std::string, 3> changed = fileNameParts_;
    changed[index] = std::string(part);
    try {
        SetariStore(db_).saveFileNameParts(changed);
    } catch (const std::runtime_error& error) {
        refuseSave(error);
        return false;
    }
    fileNameParts_ = std::move(changed);
    return true;
}

bool ProgramSettingsModel::chooseScheme(std::string_view caption) {
    // Captions and names are parallel arrays: caption "Rosu" at index 1 stores "Mocha".
    const auto found = std::find(kSchemeCaptions.begin(), kSchemeCaptions.end(), caption);
    if (found == kSchemeCaptions.end()) return false;
    const std::string_view name =
        kSchemeNames[static_cast<std::size_t>(found - kSchemeCaptions.begin())];
    if (!writeSetting("MyQuorint", "Color", name)) return false;
    colorScheme_ = std::string(name);
    std::error_code ignored;
    // The picture is removed only after the name is written; a missing file or a failed removal is
    // ignored through the error_code.
    std::filesystem::remove(customImage(), ignored);
    return true;
}

bool ProgramSettingsModel::chooseCustomScheme() {
    // A cancelled dialog, a picture that cannot be saved as BMP, or a refused write each return
    // false; "Custom" is written only after the picture is saved.
    const auto chosen = prompter_.chooseOpenFile("Import imagine", PictureDecoder::kFileFilter);
    if (!chosen) return false;
    if (!CompanyPictures::saveAsBmp(decoder_, *chosen, customImage())) return false;
    if (!writeSetting("MyQuorint", "Color", "Custom")) return false;
    colorScheme_ = "Custom";
    return true;
}

// The selection is set before the checks so the tab shows network. A path already known returns
// Unchanged without writing. With an empty path the key is cleared and the folder dialog follows,
// and a refused write undoes the selection.
ProgramSettingsModel::Network ProgramSettingsModel::selectNetwork() {
    if (server_.onServer()) {
        server_.explainMoveToFile();
        return Network::Unchanged;
    }
    networkSelected_ = true;
    if (!networkPath_.empty()) return Network::Unchanged;
    if (!writeSetting("DbConnect", "NetworkPath", "")) {
        networkSelected_ = false;
        return Network::Unchanged;
    }
    return Browse();
}

ProgramSettingsModel::Network ProgramSettingsModel::Browse() {
    if (server_.onServer()) {
        server_.explainMoveToFile();
        return Network::Unchanged;
    }
    // The folder is taken only if it holds company_.databaseFileName as a regular file; the
    // error_code makes an unreadable path count as absent.
    const auto folder =
        prompter_.chooseFolder("Selectati (in retea) folderul unde este instalat Quorint !");
    std::error_code ec;
    // The folder before the mode: a mode written without its folder would send the next
    // start to a network that is not there.
    if (folder &&
        std::filesystem::is_regular_file(std::filesystem::path(*folder) / company_.databaseFileName,
                                         ec) &&
        writeSetting("DbConnect", "NetworkPath", *folder) &&
        writeSetting("DbConnect", "Mod", "Retea")) {
        networkPath_ = *folder;
        networkSelected_ = true;
        prompter_.showMessage(MessageIcon::Information,
                              "Ati selectat conexiunea la o baza de date din retea.\r\n"
                              "Reporniti Quorint !",
                              "Inchide Quorint");
        return Network::Restart;
    }
    // On cancel or failure, a selection with no known path falls back to local; with a path
    // already set, network stays selected.
    if (networkPath_.empty() && networkSelected_) networkSelected_ = false;
    return Network::Unchanged;
}

ProgramSettingsModel::Network ProgramSettingsModel::selectLocal() {
    if (server_.onServer()) {
        server_.explainMoveToFile();
        return Network::Unchanged;
    }
    // Without a stored path the mode was not network, so only the selection flips and nothing is
    // written.
    if (networkPath_.empty()) {
        networkSelected_ = false;
        return Network::Unchanged;
    }
    // The mode alone makes the next start local; a folder left behind is not read then.
    if (!writeSetting("DbConnect", "Mod", "")) return Network::Unchanged;
    // Its result is not checked: the mode written above already decides the next start.
    writeSetting("DbConnect", "NetworkPath", "");
    prompter_.showMessage(MessageIcon::Information,
                          "Ati selectat conexiunea la baza de date locala.\r\n"
                          "Trebuie sa reporniti Quorint !",
                          "Inchide Quorint");
    networkPath_.clear();
    networkSelected_ = false;
    return Network::Restart;
}

// Never changes the mode; only a company in a file is told how to move.
ProgramSettingsModel::Network ProgramSettingsModel::selectServer() {
    if (!server_.onServer()) server_.explainMoveToServer();
    return Network::Unchanged;
}

// Restart only when server_.save wrote a new address.
ProgramSettingsModel::Network ProgramSettingsModel::saveServer(
    const ServerSettingsModel::Fields& typed) {
    return server_.save(typed) ? Network::Restart : Network::Unchanged;
}

}  // namespace quorint

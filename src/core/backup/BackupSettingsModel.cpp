/*
 * Implements the Backup tab. The switches go through ProgramSettingsModel, while their mirror keys
 * and BackupPath are written to the company settings file through Setting::write. The recipient
 * and the scrambled archive password go to EmailBackupStore. Incarca fills the cached folder,
 * recipient and password that the getters return, so it runs before they are read. A store that
 * fails to read leaves its field empty instead of failing the tab.
 */
#include "core/backup/BackupSettingsModel.h"

#include <stdexcept>

#include "core/backup/EmailBackupStore.h"
#include "core/backup/LocalBackup.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/EmailValidator.h"
#include "core/platform/Prompter.h"

namespace quorint {

BackupSettingsModel::BackupSettingsModel(ProgramSettingsModel& settings,
                                         const ProgramSettings& program, Database& db,
                                         CurrentCompany company, Prompter& prompter)
    : settings_(settings),
      program_(program),
      db_(db),
      company_(std::move(company)),
      prompter_(prompter) {}

bool BackupSettingsModel::writeBackup(const char* key, const std::string& value) {
    return Setting::write(company_.settingsFile, LocalBackup::kSection, key, value, prompter_);
}

void BackupSettingsModel::Incarca() {
    // The settings are read first, so the emailBackup value used at the end of this method is
    // current.
    settings_.Populeaza_setari();
    folder_ = Setting::read(company_.settingsFile, LocalBackup::kSection, "BackupPath");
    try {
        recipient_ = EmailBackupStore(db_).recipient();
    } catch (const std::runtime_error&) {
        recipient_.clear();
    }
    try {
        const std::string stored = EmailBackupStore(db_).archivePassword();
        archivePassword_ = stored.empty()
                               ? std::string()
                               : CryptPassEmail::unscramble(stored, program_.scrambleKey());
    } catch (const std::runtime_error&) {
        archivePassword_.clear();
    } catch (const std::invalid_argument&) {
        // A stored text that does not unscramble shows as none; the hand-off then sends no
        // archive until a password is set again.
        archivePassword_.clear();
    }
    // Re-saves the e-mail switch and writes its EmailBackup mirror to match it.
    setEmailBackup(emailBackup());
}

bool BackupSettingsModel::setArchivePassword(const std::string& text) {
    try {
        // An empty text is stored as an empty string, not scrambled. The cached password changes
        // only after the store succeeds, so the field never shows a password that is not saved.
        EmailBackupStore(db_).setArchivePassword(
            text.empty() ? std::string() : CryptPassEmail::scramble(text, program_.scrambleKey()));
    } catch (const std::runtime_error& error) {
        prompter_.showMessage(MessageIcon::Error,
                              std::string(kArchiveNotSaved) + "\n\n" + error.what(),
                              "Eroare la salvare");
        return false;
    }
    archivePassword_ = text;
    return true;
}

bool BackupSettingsModel::localBackup() const {
    return settings_.values().CheckLocalBackup == true;
}

bool BackupSettingsModel::emailBackup() const {
    return settings_.values().CheckEmailBackup == true;
}

bool BackupSettingsModel::recipientValid() const {
    return EmailValidator::EmailValidator_mdl(recipient_);
}

void BackupSettingsModel::saveLocal(bool ticked) {
    settings_.setLocalBackup(ticked);
    // Reading the settings again writes the AutoBackup mirror of the switch.
    settings_.Populeaza_setari();
}

void BackupSettingsModel::setLocalBackup(bool ticked) {
    // The folder is cleared in memory and in the file before a new one is chosen, so unticking the
    // box leaves no old path behind.
    saveLocal(ticked);
    folder_.clear();
    writeBackup("BackupPath", "");
    if (ticked) SelectieCale();
}

void BackupSettingsModel::SelectieCale() {
    const auto chosen = prompter_.chooseFolder(kChooseFolder);
    if (!chosen) {
        // Cancelling also unticks the local switch, so the box is never left ticked without a
        // folder.
        saveLocal(false);
        folder_.clear();
        writeBackup("BackupPath", "");
        return;
    }
    // The field shows the folder the exit copy goes to: one the file refuses is not it.
    if (!writeBackup("BackupPath", *chosen)) return;
    folder_ = *chosen;
}

void BackupSettingsModel::setEmailBackup(bool ticked) {
    settings_.setEmailBackup(ticked);
    writeBackup("EmailBackup", ticked ? "1" : "0");
}

void BackupSettingsModel::setRecipient(const std::string& text) {
    // The text is kept even when the store fails, so the red check on "Email:" follows what was
    // typed.
    recipient_ = text;
    try {
        EmailBackupStore(db_).setRecipient(text);
    } catch (const std::runtime_error&) {
        // The field keeps what was typed; the next key tries again.
    }
}

}  // namespace quorint

#pragma once

#include <string>

#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;
class ProgramSettings;
class ProgramSettingsModel;
class Prompter;

// The backup switches of the configuration window's "Backup" tab: the local copy and its
// folder ("Cale:", "Selectie cale"), the e-mail copy and its recipient ("Email:"). Every choice
// is written at once: the switches through the program settings, their mirrors AutoBackup and
// EmailBackup and the folder BackupPath in section Backup, the recipient in tblEmailBackup. A
// settings file that refuses a write is told to the user.
//
// The archive password ("Parola arhivei:") encrypts the e-mailed archive with AES-256. It is
// kept as the mail passwords are: scrambled with the program's scramble key, in the company's
// encrypted database (EmailBackupStore), never in a settings file.
class BackupSettingsModel {
  public:
    static constexpr const char* kHeading =
        "Setari de backup al bazei de date (se va realiza automat la inchiderea programului)";
    static constexpr const char* kChooseFolder = "Selectati folderul de backup al bazei de date";

    static constexpr const char* kArchiveNotSaved = "Parola arhivei nu a fost salvata.";

    BackupSettingsModel(ProgramSettingsModel& settings, const ProgramSettings& program,
                        Database& db, CurrentCompany company, Prompter& prompter);

    // Loading the tab: the folder when one is set, the recipient, and the e-mail switch's
    // handler applied once.
    void Incarca();

    bool localBackup() const;
    bool emailBackup() const;
    // "Cale:" and "Selectie cale" are enabled only while the local box is ticked.
    bool folderEnabled() const { return localBackup(); }
    const std::string& folder() const { return folder_; }
    // "Email:" is enabled only while the e-mail box is ticked.
    bool recipientEnabled() const { return emailBackup(); }
    const std::string& recipient() const { return recipient_; }
    // False paints "Email:" red.
    bool recipientValid() const;

    // The local box ticked or cleared by the user: the switch is saved, the folder emptied,
    // and a tick goes on to "Selectie cale".
    void setLocalBackup(bool ticked);
    // "Selectie cale": a chosen folder is kept; cancelling clears the box and the folder. A
    // folder the settings file refuses is told and the earlier one stays.
    void SelectieCale();
    void setEmailBackup(bool ticked);
    // Every key typed in "Email:" is stored at once.
    void setRecipient(const std::string& text);
    // "Parola arhivei:" is enabled only while the e-mail box is ticked.
    bool archivePasswordEnabled() const { return emailBackup(); }
    // In the clear, for the field that hides it; empty for none.
    const std::string& archivePassword() const { return archivePassword_; }
    // Stores `text` scrambled; an empty text removes the password, and the archive goes
    // unencrypted again. False, the user told why, when it could not be stored.
    bool setArchivePassword(const std::string& text);

  private:
    // False, the user told, when the settings file refuses.
    bool writeBackup(const char* key, const std::string& value);
    void saveLocal(bool ticked);

    ProgramSettingsModel& settings_;
    const ProgramSettings& program_;
    Database& db_;
    CurrentCompany company_;
    Prompter& prompter_;
    std::string folder_;
    std::string recipient_;
    std::string archivePassword_;
};

}  // namespace quorint

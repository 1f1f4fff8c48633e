#pragma once

#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;
class Prompter;

// The backup reminder frmMesajBackup: shown when neither backup is on, until the user asks
// never to see it again for this company (AfisareMesajBackup in section Backup).
class MesajBackupModel {
  public:
    static constexpr const char* kTitle = "Quorint - backup ?";
    static constexpr const char* kWarning =
        "NU TI-AI SETAT NICI O VARIANTA DE BACKUP AL BAZEI DE DATE !";
    static constexpr const char* kAdvice = " ITI RECOMAND SA O FACI ACUM";
    static constexpr const char* kNotNow = "Nu acum ! (nerecomandat)";
    static constexpr const char* kSetNow = "Da, setez acum";
    static constexpr const char* kNeverAgain = "Nu mai afisa acest mesaj !";
    static constexpr const char* kSure = "Esti sigur ?";

    MesajBackupModel(Database& db, CurrentCompany company, Prompter& prompter);

    // ShowfrmMesajBackup: true when the window is to be shown (neither backup box ticked and
    // the reminder not dismissed for good); the "never again" box then starts cleared.
    bool ShowfrmMesajBackup();

    bool neverAgain() const { return neverAgain_; }
    // The mouse released on "Nu mai afisa acest mesaj !", now `ticked`: a tick is confirmed
    // with a question, anything but Yes clears it; the choice is written either way, and one
    // the settings file refuses is told and not taken.
    void setNeverAgain(bool ticked);

  private:
    Database& db_;
    CurrentCompany company_;
    Prompter& prompter_;
    bool neverAgain_ = false;
};

}  // namespace quorint

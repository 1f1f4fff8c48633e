#include "core/backup/MesajBackupModel.h"

#include <stdexcept>

#include "core/configuration/SetariStore.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

constexpr const char* kSection = "Backup";
constexpr const char* kKey = "AfisareMesajBackup";

}  // namespace

MesajBackupModel::MesajBackupModel(Database& db, CurrentCompany company, Prompter& prompter)
    : db_(db), company_(std::move(company)), prompter_(prompter) {}

bool MesajBackupModel::ShowfrmMesajBackup() {
    try {
        const ProgramSetariRow row = SetariStore(db_).loadProgram();
        if (row.CheckEmailBackup == true || row.CheckLocalBackup == true) return false;
    } catch (const std::runtime_error&) {
        // Settings that cannot be read count as no backup: the reminder is the safe side.
    }
    const std::string dismissed = Setting::read(company_.settingsFile, kSection, kKey);
    if (!dismissed.empty() && !AmountText::read(dismissed).isZero()) return false;
    neverAgain_ = false;
    return true;
}

void MesajBackupModel::setNeverAgain(bool ticked) {
    if (ticked && !prompter_.askYesNo(MessageIcon::Question, kSure, kNeverAgain)) ticked = false;
    // A choice the file refuses is not taken: the box shows what the next start will do.
    if (Setting::write(company_.settingsFile, kSection, kKey, ticked ? "1" : "0", prompter_)) {
        neverAgain_ = ticked;
    }
}

}  // namespace quorint

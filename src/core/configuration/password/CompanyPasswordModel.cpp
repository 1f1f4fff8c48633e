/*
 * Holds the two password fields the user types and turns the change and remove buttons into a call
 * of CompanyConnection::changePassword, reporting every outcome through the Prompter. Both actions
 * end in rekey, which clears the fields only after the connection accepts the new password.
 */
#include "core/configuration/password/CompanyPasswordModel.h"

#include <stdexcept>

#include "core/foundation/registry/CompanyConnection.h"
#include "core/platform/Prompter.h"

namespace quorint {

CompanyPasswordModel::CompanyPasswordModel(CompanyConnection& connection, std::string programKey,
                                           Prompter& prompter)
    : connection_(connection), programKey_(std::move(programKey)), prompter_(prompter) {}

// An empty file path is taken to mean a company on a server.
bool CompanyPasswordModel::onFile() const { return !connection_.file().empty(); }

bool CompanyPasswordModel::hasOwnPassword() const { return onFile() && connection_.ownPassword(); }

std::string CompanyPasswordModel::state() const {
    if (!onFile()) return kOnServer;
    return hasOwnPassword() ? "Firma are o parola proprie."
                            : "Firma nu are o parola proprie: baza de date este protejata doar "
                              "de parola programului.";
}

bool CompanyPasswordModel::Schimba(const CompanyRekey::Observer& observer) {
    // The checks run in this order; each stops at its failure with an information message, before
    // the connection is touched.
    if (!onFile()) {
        prompter_.showMessage(MessageIcon::Information, kOnServer, kTitle);
        return false;
    }
    if (newPassword_.empty()) {
        prompter_.showMessage(MessageIcon::Information, kEmpty, kTitle);
        return false;
    }
    if (newPassword_ != confirmation_) {
        prompter_.showMessage(MessageIcon::Information, kMismatch, kTitle);
        return false;
    }
    // Compared exactly, so a text that differs from the program's key only in letter case passes.
    if (newPassword_ == programKey_) {
        prompter_.showMessage(MessageIcon::Information, kProgramKey, kTitle);
        return false;
    }
    return rekey(newPassword_, kChanged, observer);
}

bool CompanyPasswordModel::Elimina(const CompanyRekey::Observer& observer) {
    // Returns false with no message when there is no password to remove.
    if (!hasOwnPassword()) return false;
    if (!prompter_.askYesNo(MessageIcon::Question, kRemoveQuestion, kTitle)) return false;
    // An empty password is what removal hands to changePassword.
    return rekey({}, kRemoved, observer);
}

bool CompanyPasswordModel::rekey(const std::string& password, const char* done,
                                 const CompanyRekey::Observer& observer) {
    try {
        connection_.changePassword(password, observer);
    } catch (const std::runtime_error& error) {
        prompter_.showMessage(MessageIcon::Error, std::string(kNotChanged) + "\n\n" + error.what(),
                              "Eroare la salvare");
        return false;
    }
    newPassword_.clear();
    confirmation_.clear();
    prompter_.showMessage(MessageIcon::Information, done, kEndTitle);
    return true;
}

}  // namespace quorint

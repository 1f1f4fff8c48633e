/*
 * Wraps the user's Prompter and forwards every call to it unchanged, except askYesNo. That method
 * answers Yes without asking when the title is exactly RegistrationModel::kConfirmationTitle.
 */
#include "core/documents/recurring/ConfirmedPrompter.h"

#include "core/documents/registration/RegistrationModel.h"

namespace quorint {

void ConfirmedPrompter::showMessage(MessageIcon icon, const std::string& text,
                                    const std::string& title) {
    // Messages are always shown, even under the confirmation title; only the Yes/No question is
    // answered without asking.
    user_.showMessage(icon, text, title);
}

bool ConfirmedPrompter::askYesNo(MessageIcon icon, const std::string& text,
                                 const std::string& title) {
    // The match is on the exact title text, so a question under any other title, even about the
    // same invoice, still reaches the user.
    if (title == RegistrationModel::kConfirmationTitle) return true;
    return user_.askYesNo(icon, text, title);
}

std::optional<std::string> ConfirmedPrompter::chooseOpenFile(const std::string& title,
                                                             const std::string& filter) {
    return user_.chooseOpenFile(title, filter);
}

std::optional<std::string> ConfirmedPrompter::chooseSaveFile(const std::string& title,
                                                             const std::string& suggestedPath) {
    return user_.chooseSaveFile(title, suggestedPath);
}

std::optional<std::string> ConfirmedPrompter::chooseFolder(const std::string& title) {
    return user_.chooseFolder(title);
}

std::optional<std::size_t> ConfirmedPrompter::chooseItem(const std::string& title,
                                                         const std::string& text,
                                                         const std::vector<std::string>& items) {
    return user_.chooseItem(title, text, items);
}

std::optional<std::string> ConfirmedPrompter::askPassword(const std::string& text,
                                                          const std::string& title) {
    return user_.askPassword(text, title);
}

void ConfirmedPrompter::openWithSystemViewer(const std::string& pathOrUrl) {
    user_.openWithSystemViewer(pathOrUrl);
}

}  // namespace quorint

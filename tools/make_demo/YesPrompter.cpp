/*
 * Answers the editor's prompts without a user: confirmations succeed, every chooser and the
 * password question return no answer, the viewer opens nothing, and a message throws.
 */
#include "YesPrompter.h"

#include <stdexcept>

namespace quorint {

void YesPrompter::showMessage(MessageIcon, const std::string& text, const std::string& title) {
    // The exception text joins title and text; for example, "T" and "x" give "T: x".
    throw std::runtime_error(title + ": " + text);
}

bool YesPrompter::askYesNo(MessageIcon, const std::string&, const std::string&) { return true; }

std::optional<std::string> YesPrompter::chooseOpenFile(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::string> YesPrompter::chooseSaveFile(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::string> YesPrompter::chooseFolder(const std::string&) { return std::nullopt; }

std::optional<std::string> YesPrompter::askPassword(const std::string&, const std::string&) {
    return std::nullopt;
}

void YesPrompter::openWithSystemViewer(const std::string&) {}

}  // namespace quorint

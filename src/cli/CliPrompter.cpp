/*
 * Implements the prompter for command-line use. Each message or yes/no question is written to the
 * error stream as "title (label): text", with Windows line breaks removed. Questions get the fixed
 * answer chosen at construction. File and folder choices always return nothing. A password given
 * at construction is handed out on the first request only; the constructor also records whether
 * one was given, so later requests can tell a password already used from one never supplied.
 */
#include "cli/CliPrompter.h"

#include <utility>

namespace quorint {

namespace {

// Maps each icon to the short label printed in parentheses. The final return is reached only for a
// value outside the four enumerators.
const char* label(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return "info";
        case MessageIcon::Question:
            return "intrebare";
        case MessageIcon::Warning:
            return "atentie";
        case MessageIcon::Error:
            return "eroare";
    }
    return "";
}

// The models write Windows line breaks into their texts; a terminal wants plain ones.
std::string lines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a carriage return directly followed by a line feed is dropped, so "a\r\nb" becomes
        // "a\nb" while a lone '\r' is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

// passwordGiven_ is declared after password_, so it is initialised from the already moved-in value
// and stays true after the password is taken.
CliPrompter::CliPrompter(std::ostream& err, bool answerYes, std::optional<std::string> password)
    : err_(err),
      answerYes_(answerYes),
      password_(std::move(password)),
      passwordGiven_(password_.has_value()) {}

void CliPrompter::showMessage(MessageIcon icon, const std::string& text, const std::string& title) {
    err_ << title << " (" << label(icon) << "): " << lines(text) << '\n';
}

bool CliPrompter::askYesNo(MessageIcon icon, const std::string& text, const std::string& title) {
    // The fixed answer is echoed after the arrow, so the log shows which choice the caller
    // received.
    err_ << title << " (" << label(icon) << "): " << lines(text) << " -> "
         << (answerYes_ ? "Da" : "Nu") << '\n';
    return answerYes_;
}

// No dialog can be shown, so every file or folder choice returns no path.
std::optional<std::string> CliPrompter::chooseOpenFile(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::string> CliPrompter::chooseSaveFile(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::string> CliPrompter::chooseFolder(const std::string&) { return std::nullopt; }

std::optional<std::string> CliPrompter::askPassword(const std::string& text,
                                                    const std::string& title) {
    // std::exchange hands back the stored password and empties the member in one step, so the next
    // call falls through to the checks below.
    if (password_) return std::exchange(password_, std::nullopt);
    // A second question follows a wrong password, which has been told.
    if (passwordGiven_) return std::nullopt;
    // Reached only when no password was ever given: the request and the way to supply one are
    // written out, and no password is returned.
    err_ << title << " (" << label(MessageIcon::Question) << "): " << lines(text)
         << " -> dati parola pe intrarea standard, un rand, cu --password-stdin\n";
    return std::nullopt;
}

void CliPrompter::openWithSystemViewer(const std::string& pathOrUrl) { err_ << pathOrUrl << '\n'; }

}  // namespace quorint

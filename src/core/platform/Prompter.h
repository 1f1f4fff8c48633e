#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorint {

enum class MessageIcon { Information, Question, Warning, Error };

// The only way a model talks to the user. The windows answer with message boxes and
// dialogs; the command-line tool answers from its flags; tests answer from a script.
class Prompter {
  public:
    virtual ~Prompter() = default;

    virtual void showMessage(MessageIcon icon, const std::string& text,
                             const std::string& title) = 0;
    // Yes/No question; true means Yes.
    virtual bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) = 0;
    // Empty when the user cancels.
    virtual std::optional<std::string> chooseOpenFile(const std::string& title,
                                                      const std::string& filter) = 0;
    virtual std::optional<std::string> chooseSaveFile(const std::string& title,
                                                      const std::string& suggestedPath) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& title) = 0;
    // One of `items` chosen by the user (its index); empty when the user cancels or, as on the
    // command line, nobody can be asked.
    virtual std::optional<std::size_t> chooseItem(const std::string& /*title*/,
                                                  const std::string& /*text*/,
                                                  const std::vector<std::string>& /*items*/) {
        return std::nullopt;
    }
    // A line of text typed or pasted after `text` (an address); empty when the user cancels
    // or, as on the command line, nobody can be asked.
    virtual std::optional<std::string> askText(const std::string& /*text*/,
                                               const std::string& /*title*/) {
        return std::nullopt;
    }
    // A password typed in a field that hides it, after `text`; empty when the user cancels.
    virtual std::optional<std::string> askPassword(const std::string& text,
                                                   const std::string& title) = 0;
    // Opens a file or link with the program the system associates with it.
    virtual void openWithSystemViewer(const std::string& pathOrUrl) = 0;
};

}  // namespace quorint

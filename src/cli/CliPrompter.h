#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "core/platform/Prompter.h"

namespace quorint {

// The user of the command line is a script: messages go to the error stream, questions are
// answered Yes only when the caller confirmed with --yes, and no file dialog can be shown. A
// password is the line the caller gave on the standard input with --password-stdin, once: a
// second question (after a wrong one) is not answered.
class CliPrompter final : public Prompter {
  public:
    CliPrompter(std::ostream& err, bool answerYes,
                std::optional<std::string> password = std::nullopt);

    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override;
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override;
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    std::optional<std::string> askPassword(const std::string& text,
                                           const std::string& title) override;
    // Nobody would see a viewer opened by a script; the path is reported instead.
    void openWithSystemViewer(const std::string& pathOrUrl) override;

  private:
    std::ostream& err_;
    bool answerYes_;
    std::optional<std::string> password_;
    bool passwordGiven_ = false;
};

}  // namespace quorint

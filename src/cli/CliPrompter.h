#pragma once

#include <ostream>

#include "core/platform/Prompter.h"

namespace quorint {

// The user of the command line is a script: messages go to the error stream, questions are
// answered Yes only when the caller confirmed with --yes, and no file dialog can be shown.
class CliPrompter final : public Prompter {
  public:
    CliPrompter(std::ostream& err, bool answerYes);

    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override;
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override;
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    // Nobody would see a viewer opened by a script; the path is reported instead.
    void openWithSystemViewer(const std::string& pathOrUrl) override;

  private:
    std::ostream& err_;
    bool answerYes_;
};

}  // namespace quorint

#pragma once

#include "core/platform/Prompter.h"

namespace quorint {

// The models' questions and messages as message boxes and file dialogs over the active window.
class QtPrompter final : public Prompter {
  public:
    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override;
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override;
    // `filter` uses the dialog's own syntax: "PDF (*.pdf);;Toate (*)".
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    std::optional<std::size_t> chooseItem(const std::string& title, const std::string& text,
                                          const std::vector<std::string>& items) override;
    std::optional<std::string> askText(const std::string& text, const std::string& title) override;
    std::optional<std::string> askPassword(const std::string& text,
                                           const std::string& title) override;
    void openWithSystemViewer(const std::string& pathOrUrl) override;
};

}  // namespace quorint

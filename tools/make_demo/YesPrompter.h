#pragma once

#include "core/platform/Prompter.h"

namespace quorint {

// The demo is built unattended: every confirmation is answered Yes, and any message means the
// demo data asked for something the editor refuses (or numbered differently than planned), so
// it stops the build with that message instead of shipping a company that differs from its
// source.
class YesPrompter final : public Prompter {
  public:
    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override;
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override;
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    std::optional<std::string> askPassword(const std::string& text,
                                           const std::string& title) override;
    void openWithSystemViewer(const std::string& pathOrUrl) override;
};

}  // namespace quorint

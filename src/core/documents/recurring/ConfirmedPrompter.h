#pragma once

#include "core/platform/Prompter.h"

namespace quorint {

// The user's prompter while invoices the user confirmed all at once are issued: the
// registration's own confirmation of each (RegistrationModel::kConfirmationTitle) is answered
// Yes, as the user already did; every other message and question reaches the user.
class ConfirmedPrompter final : public Prompter {
  public:
    explicit ConfirmedPrompter(Prompter& user) : user_(user) {}

    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override;
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override;
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    std::optional<std::size_t> chooseItem(const std::string& title, const std::string& text,
                                          const std::vector<std::string>& items) override;
    std::optional<std::string> askPassword(const std::string& text,
                                           const std::string& title) override;
    void openWithSystemViewer(const std::string& pathOrUrl) override;

  private:
    Prompter& user_;
};

}  // namespace quorint

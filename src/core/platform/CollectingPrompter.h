#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/platform/Prompter.h"

namespace quorint {

// For work the program does by itself, in the background of the user's own: its messages are
// kept for the caller to tell as it sees fit (never a message box), its questions are answered
// No and its dialogs cancelled.
class CollectingPrompter final : public Prompter {
  public:
    void showMessage(MessageIcon, const std::string& text, const std::string&) override {
        messages_.push_back(text);
    }
    bool askYesNo(MessageIcon, const std::string&, const std::string&) override { return false; }
    std::optional<std::string> chooseOpenFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const std::string&) override { return std::nullopt; }
    std::optional<std::string> askPassword(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void openWithSystemViewer(const std::string&) override {}

    // The messages since the last clear(), in order.
    const std::vector<std::string>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

  private:
    std::vector<std::string> messages_;
};

}  // namespace quorint

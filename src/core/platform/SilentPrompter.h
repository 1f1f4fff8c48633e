#pragma once

#include <optional>
#include <string>

#include "core/platform/Prompter.h"

namespace quorint {

// For work that runs where nobody can answer (the program's exit, a measurement): messages
// vanish, questions are answered No and dialogs cancelled.
class SilentPrompter final : public Prompter {
  public:
    void showMessage(MessageIcon, const std::string&, const std::string&) override {}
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
};

}  // namespace quorint

#pragma once

#include <optional>
#include <string>

#include "core/platform/Prompter.h"

namespace quorint::bench {

// Nobody is asked anything while a benchmark runs: questions answer No, dialogs are cancelled.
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
    void openWithSystemViewer(const std::string&) override {}
};

}  // namespace quorint::bench

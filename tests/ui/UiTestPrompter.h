#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/Prompter.h"

namespace quorint::test {

// The scripted prompter of the window tests: records what the windows show and answers the
// questions from a queue. A question without a scripted answer is recorded in unexpected()
// (and answered No) so the test can fail on it.
class UiTestPrompter final : public Prompter {
  public:
    struct Shown {
        MessageIcon icon;
        std::string text;
        std::string title;
    };

    void answer(bool yes, int times = 1) {
        for (int i = 0; i < times; ++i) {
            answers_.push_back(yes);
        }
    }

    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override {
        messages_.push_back({icon, text, title});
    }
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override {
        questions_.push_back({icon, text, title});
        if (answers_.empty()) {
            unexpected_.push_back(text);
            return false;
        }
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string&) override {
        unexpected_.push_back(title);
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string&) override {
        unexpected_.push_back(title);
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const std::string& title) override {
        unexpected_.push_back(title);
        return std::nullopt;
    }
    void openWithSystemViewer(const std::string& pathOrUrl) override {
        unexpected_.push_back(pathOrUrl);
    }

    const std::vector<Shown>& messages() const { return messages_; }
    const std::vector<Shown>& questions() const { return questions_; }
    // Questions nobody scripted an answer for, dialogs nobody expected.
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    bool allAnswersUsed() const { return answers_.empty(); }

  private:
    std::deque<bool> answers_;
    std::vector<Shown> messages_;
    std::vector<Shown> questions_;
    std::vector<std::string> unexpected_;
};

}  // namespace quorint::test

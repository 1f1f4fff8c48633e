#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/Prompter.h"

namespace quorint::test {

// Records every message and question and answers from a queue set by the test.
// A question or dialog with no scripted answer is unexpected: it is recorded in unexpected()
// and handed to `onUnexpected`, which by default fails the running GoogleTest test. Window
// tests (QtTest) pass a hook that does nothing and check unexpected() themselves.
class ScriptedPrompter final : public Prompter {
  public:
    using UnexpectedHook = std::function<void(const std::string& what)>;

    ScriptedPrompter();
    explicit ScriptedPrompter(UnexpectedHook onUnexpected);

    struct Shown {
        MessageIcon icon;
        std::string text;
        std::string title;
        bool question;
    };

    void answerYes(int times = 1);
    void answerNo(int times = 1);
    void answerPath(std::string path);
    void answerCancel();
    // The next chooseItem picks the item at `index`; an index past the list cancels.
    void answerItem(std::size_t index);
    // The next text question is answered with `text`, or cancelled.
    void answerText(std::string text);
    void cancelText();
    // The next password question is answered with `password`, or cancelled.
    void answerPassword(std::string password);
    void cancelPassword();

    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override;
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override;
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    std::optional<std::size_t> chooseItem(const std::string& title, const std::string& text,
                                          const std::vector<std::string>& items) override;
    // The items offered by each chooseItem, in order.
    const std::vector<std::vector<std::string>>& offered() const { return offered_; }
    std::optional<std::string> askText(const std::string& text, const std::string& title) override;
    std::optional<std::string> askPassword(const std::string& text,
                                           const std::string& title) override;
    void openWithSystemViewer(const std::string& pathOrUrl) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // The paths each save dialog proposed, in order.
    const std::vector<std::string>& proposed() const { return proposed_; }
    const std::vector<std::string>& opened() const { return opened_; }
    // Texts of the plain messages (not questions), in order.
    std::vector<std::string> messages() const;
    // Questions and dialogs nobody scripted an answer for.
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    bool allAnswersUsed() const {
        return answers_.empty() && paths_.empty() && items_.empty() && passwords_.empty() &&
               texts_.empty();
    }
    void clear();

  private:
    std::optional<std::string> nextPath(const std::string& title);
    void reportUnexpected(const std::string& what);

    UnexpectedHook onUnexpected_;
    std::vector<std::string> unexpected_;

    std::deque<bool> answers_;
    std::deque<std::optional<std::string>> paths_;
    std::deque<std::optional<std::string>> passwords_;
    std::deque<std::optional<std::string>> texts_;
    std::vector<Shown> shown_;
    std::vector<std::string> proposed_;
    std::vector<std::string> opened_;
    std::deque<std::size_t> items_;
    std::vector<std::vector<std::string>> offered_;
};

}  // namespace quorint::test

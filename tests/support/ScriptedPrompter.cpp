/*
 * Stands in for the platform prompter in tests: the answer* calls fill first-in, first-out queues,
 * and each question or dialog takes the front answer from its own queue. Every message and
 * question is added to shown(), so a test can check what the user would have seen. When a queue is
 * empty, the call returns as if cancelled or answered "no", and reportUnexpected records it and
 * calls the hook. The open, save and folder dialogs share one path queue, so their answers must be
 * scripted in the order the dialogs open.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace quorint::test {

// ADD_FAILURE marks the test as failed but lets it go on, so later checks still run.
ScriptedPrompter::ScriptedPrompter()
    : ScriptedPrompter([](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; }) {}

ScriptedPrompter::ScriptedPrompter(UnexpectedHook onUnexpected)
    : onUnexpected_(std::move(onUnexpected)) {}

// The entry is recorded before the hook runs, so unexpected() holds it even when the hook does
// nothing.
void ScriptedPrompter::reportUnexpected(const std::string& what) {
    unexpected_.push_back(what);
    onUnexpected_(what);
}

void ScriptedPrompter::answerYes(int times) {
    for (int i = 0; i < times; ++i) answers_.push_back(true);
}

void ScriptedPrompter::answerNo(int times) {
    for (int i = 0; i < times; ++i) answers_.push_back(false);
}

void ScriptedPrompter::answerPath(std::string path) { paths_.emplace_back(std::move(path)); }

void ScriptedPrompter::answerCancel() { paths_.emplace_back(std::nullopt); }

void ScriptedPrompter::answerItem(std::size_t index) { items_.push_back(index); }

void ScriptedPrompter::answerPassword(std::string password) {
    passwords_.emplace_back(std::move(password));
}

void ScriptedPrompter::cancelPassword() { passwords_.emplace_back(std::nullopt); }

void ScriptedPrompter::answerText(std::string text) { texts_.emplace_back(std::move(text)); }

void ScriptedPrompter::cancelText() { texts_.emplace_back(std::nullopt); }

std::optional<std::string> ScriptedPrompter::askText(const std::string& text,
                                                     const std::string& title) {
    // The question is recorded before the queue is checked, so an unanswered question still
    // appears in shown().
    shown_.push_back({MessageIcon::Question, text, title, true});
    if (texts_.empty()) {
        reportUnexpected(text);
        return std::nullopt;
    }
    // The front entry may be nullopt from cancelText(). That returns the same value as an
    // unscripted question, but it is not reported.
    std::optional<std::string> answer = std::move(texts_.front());
    texts_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompter::askPassword(const std::string& text,
                                                         const std::string& title) {
    shown_.push_back({MessageIcon::Question, text, title, true});
    if (passwords_.empty()) {
        reportUnexpected(text);
        return std::nullopt;
    }
    std::optional<std::string> password = std::move(passwords_.front());
    passwords_.pop_front();
    return password;
}

void ScriptedPrompter::showMessage(MessageIcon icon, const std::string& text,
                                   const std::string& title) {
    shown_.push_back({icon, text, title, false});
}

bool ScriptedPrompter::askYesNo(MessageIcon icon, const std::string& text,
                                const std::string& title) {
    shown_.push_back({icon, text, title, true});
    if (answers_.empty()) {
        reportUnexpected(text);
        // An unscripted yes/no question reads as "no".
        return false;
    }
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// This queue serves the open, save and folder dialogs alike. answerCancel() queues nullopt, which
// returns like a missing answer but is not reported.
std::optional<std::string> ScriptedPrompter::nextPath(const std::string& title) {
    if (paths_.empty()) {
        reportUnexpected(title);
        return std::nullopt;
    }
    auto path = paths_.front();
    paths_.pop_front();
    return path;
}

std::optional<std::string> ScriptedPrompter::chooseOpenFile(const std::string& title,
                                                            const std::string&) {
    return nextPath(title);
}

std::optional<std::string> ScriptedPrompter::chooseSaveFile(const std::string& title,
                                                            const std::string& suggestedPath) {
    // The suggested path is kept even when no answer is scripted.
    proposed_.push_back(suggestedPath);
    return nextPath(title);
}

std::optional<std::string> ScriptedPrompter::chooseFolder(const std::string& title) {
    return nextPath(title);
}

std::optional<std::size_t> ScriptedPrompter::chooseItem(const std::string& title,
                                                        const std::string& text,
                                                        const std::vector<std::string>& items) {
    offered_.push_back(items);
    shown_.push_back({MessageIcon::Question, text, title, true});
    if (items_.empty()) {
        reportUnexpected("choice: " + title);
        return std::nullopt;
    }
    const std::size_t index = items_.front();
    items_.pop_front();
    // The answer is used up even when it is out of range: with items {"a", "b"}, answerItem(2)
    // makes this call return nullopt, as if cancelled.
    if (index >= items.size()) return std::nullopt;
    return index;
}

void ScriptedPrompter::openWithSystemViewer(const std::string& pathOrUrl) {
    opened_.push_back(pathOrUrl);
}

std::vector<std::string> ScriptedPrompter::messages() const {
    std::vector<std::string> texts;
    for (const auto& s : shown_) {
        if (!s.question) texts.push_back(s.text);
    }
    return texts;
}

// Only the records of shown messages and opened paths are reset. Scripted answers, proposed paths,
// offered items and unexpected() all remain.
void ScriptedPrompter::clear() {
    shown_.clear();
    opened_.clear();
}

}  // namespace quorint::test

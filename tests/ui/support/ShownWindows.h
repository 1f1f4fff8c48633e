#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>

namespace quorint::test {

// A window that a test's key or click opens runs its own modal loop, so the test cannot reach it
// once the key returns: it names the window and a step to run on it first, then presses. The
// window is looked for every 10 ms; one that never comes leaves its step unrun, with a warning,
// and the test's own checks after the key report it in the test that waited for it.

// Runs `step` on what `find` returns once that is a window.
void whenFound(std::function<QWidget*()> find, std::function<void(QWidget*)> step);

// The shown window named `objectName`.
void whenShown(const QString& objectName, std::function<void(QWidget*)> step);

// The first shown window of type T.
template <typename T>
void whenShown(std::function<void(T*)> step) {
    whenFound(
        []() -> QWidget* {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<T*>(window) != nullptr && window->isVisible()) return window;
            }
            return nullptr;
        },
        [step = std::move(step)](QWidget* window) { step(static_cast<T*>(window)); });
}

// The modal window once it has the keyboard. A mnemonic clicks its button a moment after the
// key, as the button shows itself pressed, so the window that button opens comes later still.
void onModal(std::function<void(QWidget*)> step);

// Runs `drive` inside the modal loop that `open` starts for `window`, once the window is active;
// Escape closes the window after it, also when one of its checks failed.
void whileOpen(QWidget& window, const std::function<void()>& open, std::function<void()> drive);

}  // namespace quorint::test

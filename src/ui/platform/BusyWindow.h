#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace quorint {

// The wait pointer over one window while it waits for the network, back to normal on every way
// out. Only that window: a message box shown meanwhile keeps the normal pointer, as it expects
// an answer.
class BusyWindow {
  public:
    explicit BusyWindow(QWidget* widget);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    // A click on `button` runs `action` under the wait pointer of the button's window.
    static void onClick(QAbstractButton* button, std::function<void()> action);

  private:
    QWidget* window_;
};

}  // namespace quorint

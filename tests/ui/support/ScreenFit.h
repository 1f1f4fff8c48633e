#pragma once

#include <QWidget>

namespace quorint::test {

// Whole on a 1366x768 screen, with room for the title bar and a panel, and no smaller than its
// layout allows.
bool fitsASmallScreen(const QWidget& window);

}  // namespace quorint::test

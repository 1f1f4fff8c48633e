/*
 * Checks a window against a 1366x768 screen: at most 1350 wide and 680 tall, and not below its
 * minimum size hint.
 */
#include "ScreenFit.h"

namespace quorint::test {

bool fitsASmallScreen(const QWidget& window) {
    return window.width() <= 1366 - 16 && window.height() <= 768 - 48 - 40 &&
           window.minimumSizeHint().width() <= window.width() &&
           window.minimumSizeHint().height() <= window.height();
}

}  // namespace quorint::test

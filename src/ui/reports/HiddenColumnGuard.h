#pragma once

#include <QObject>
#include <functional>
#include <utility>

class QHeaderView;

namespace quorint {

// Keeps the zero-width columns of a list at zero: the key and the other hidden columns must not
// be widened by dragging a header divider. The guard lives as long as its header.
class HiddenColumnGuard : public QObject {
    Q_OBJECT

  public:
    explicit HiddenColumnGuard(QHeaderView& header);

    // Which sections are hidden, read again at every apply() and resize.
    void setHidden(std::function<bool(int section)> hidden) { hidden_ = std::move(hidden); }
    // Hides the hidden sections with a fixed width; the others are shown and resizable.
    void apply();

  private:
    void onResized(int section, int oldSize, int newSize);

    QHeaderView& header_;
    std::function<bool(int)> hidden_;
};

}  // namespace quorint

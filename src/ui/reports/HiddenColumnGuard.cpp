#include "ui/reports/HiddenColumnGuard.h"

#include <QHeaderView>

namespace quorint {

HiddenColumnGuard::HiddenColumnGuard(QHeaderView& header) : QObject(&header), header_(header) {
    connect(&header_, &QHeaderView::sectionResized, this, &HiddenColumnGuard::onResized);
}

void HiddenColumnGuard::apply() {
    for (int section = 0; section < header_.count(); ++section) {
        const bool hidden = hidden_ && hidden_(section);
        header_.setSectionResizeMode(section,
                                     hidden ? QHeaderView::Fixed : QHeaderView::Interactive);
        header_.setSectionHidden(section, hidden);
    }
}

void HiddenColumnGuard::onResized(int section, int, int newSize) {
    // Whatever widened it (a drag, a double click on the divider, a resize to contents).
    if (newSize != 0 && hidden_ && hidden_(section)) header_.setSectionHidden(section, true);
}

}  // namespace quorint

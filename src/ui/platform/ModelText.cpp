/*
 * Converts UTF-8 model text to QString and writes it into line edits without moving the caret.
 */
#include "ui/platform/ModelText.h"

#include <QLineEdit>
#include <algorithm>

namespace quorint {

QString ModelText::from(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void ModelText::show(QLineEdit* box, std::string_view text) {
    const QString shown = from(text);
    if (box->text() == shown) return;
    const int caret = box->cursorPosition();
    box->setText(shown);
    // The caret is clamped to the new length: a caret at 7 over a new 5-character text lands at 5.
    box->setCursorPosition(std::min(caret, static_cast<int>(shown.size())));
}

}  // namespace quorint

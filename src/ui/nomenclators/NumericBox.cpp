#include "ui/nomenclators/NumericBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/text/KeyFilter.h"

namespace quorint {

NumericBox::NumericBox(QLineEdit& box) : QObject(&box) {}

void NumericBox::install(QLineEdit& box) { box.installEventFilter(new NumericBox(box)); }

bool NumericBox::eventFilter(QObject* watched, QEvent* event) {
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        // Deferred: a mouse click that gives the focus would otherwise place the cursor and
        // undo the selection straight away.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text (arrows, Home, Tab) and shortcuts move or edit as always.
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            return false;
        }
        const QString kept = box->hasSelectedText() ? box->text().remove(box->selectionStart(),
                                                                         box->selectedText().size())
                                                    : box->text();
        const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        for (const char32_t c : text.toUcs4()) {
            if (c < 0x20 && c != 0x08) continue;
            if (!KeyFilter::acceptNumeric(c, kept.toStdString(), static_cast<std::size_t>(caret))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace quorint

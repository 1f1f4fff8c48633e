#include "ui/platform/RomanianCalendar.h"

#include <QDateEdit>
#include <QLocale>

namespace quorint {

void RomanianCalendar::apply(QWidget& window) {
    const QLocale romanian(QLocale::Romanian, QLocale::Romania);
    for (QDateEdit* picker : window.findChildren<QDateEdit*>()) {
        // The calendar of the popup is made with the picker's locale.
        picker->setLocale(romanian);
        if (picker->calendarWidget() != nullptr) picker->calendarWidget()->setLocale(romanian);
    }
}

}  // namespace quorint

#pragma once

class QWidget;

namespace quorint {

// The date pickers of a window name months and days in Romanian in their calendars, whatever
// language the desktop speaks; the dates themselves keep their dd.MM.yyyy form.
class RomanianCalendar {
  public:
    // Every date picker under `window`.
    static void apply(QWidget& window);
};

}  // namespace quorint

#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace quorint {

class Clock;
class Database;
class Prompter;

// The document date (DTPicker1), the due date (DTPicker2) and the due days between them
// (txtNrZileScadenta), which the company keeps as its default (tblSetari NrZileScadenta).
class DocumentDates {
  public:
    static constexpr std::size_t kDueDaysDigits = 3;

    DocumentDates(Database& db, const Clock& clock, Prompter& prompter);

    // Opening the editor: today, and the due date the kept due days later.
    void open();
    // The due days box changed; digits only, at most three (anything else is refused and
    // false returned). Empty reads as "0". The value becomes the company's default.
    bool setDueDays(const std::string& text);
    // Moves the due date along; the due days stay.
    void setDocumentDate(std::chrono::year_month_day date);
    // A due date before the document date is refused with a message and becomes the document
    // date; the due days follow the due date.
    void setDueDate(std::chrono::year_month_day date);

    std::chrono::year_month_day documentDate() const { return documentDate_; }
    std::chrono::year_month_day dueDate() const { return dueDate_; }
    const std::string& dueDaysText() const { return dueDaysText_; }
    int dueDays() const { return dueDays_; }

  private:
    void saveDueDays();

    Database& db_;
    const Clock& clock_;
    Prompter& prompter_;
    std::chrono::year_month_day documentDate_{};
    std::chrono::year_month_day dueDate_{};
    int dueDays_ = 0;
    std::string dueDaysText_{"0"};
};

}  // namespace quorint

#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"

namespace quorint {

class Database;

// The five working days (weekends and Romanian legal holidays excluded) within which an invoice
// must reach the e-Factura online system, and the invoices whose time runs out.
class SpvDeadlines {
  public:
    static constexpr int kWorkingDays = 5;
    // Warned of this many calendar days before the last day.
    static constexpr int kWarnedDays = 2;

    // The last day for an invoice issued on `issued`: its fifth working day after.
    static std::chrono::year_month_day lastDay(std::chrono::year_month_day issued);

    struct Due {
        DocumentStore::Key key;
        std::chrono::year_month_day lastDay;
        bool passed = false;
    };
    // The invoices not cancelled and not yet accepted whose last day is at most kWarnedDays
    // away or has passed, oldest first.
    static std::vector<Due> due(Database& db, std::chrono::year_month_day today);
    // The dashboard's warning; empty when nothing is due.
    static std::string warning(const std::vector<Due>& due);
};

}  // namespace quorint

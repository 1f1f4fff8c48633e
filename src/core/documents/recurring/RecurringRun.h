#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"

namespace quorint {

class Clock;
class CurrencyModel;
class Database;
class Prompter;

// Issuing every recurring invoice that has fallen due: at the program's start and from the
// window of recurring invoices (`quorint-cli recurring run`). One question lists them all; each
// is then issued (RecurringIssue) and, when its template says so, mailed. An occurrence missed
// while the program was not run is issued once, with the others, oldest first.
class RecurringRun {
  public:
    static constexpr const char* kTitle = "Facturi recurente";

    // Sends an issued invoice to its client; true when it went (otherwise the user was told).
    using Mailer = std::function<bool(const DocumentStore::Key&)>;

    // An occurrence due.
    struct Due {
        std::int64_t id = 0;
        std::string client;
        std::string series;
        std::string currency;
        std::chrono::year_month_day date{};
        bool mail = false;
    };
    // An occurrence issued.
    struct Issued {
        std::int64_t id = 0;
        std::chrono::year_month_day date{};
        DocumentStore::Key stored{};
        // Mailed as its template asked; false when not asked or not sent.
        bool mailed = false;
    };

    // `currency` fetches the rates of invoices in EUR and USD; `mailer` sends those whose
    // templates ask for it.
    RecurringRun(Database& db, const Clock& clock, Prompter& prompter, CurrencyModel& currency,
                 Mailer mailer);

    // The occurrences due today, template by template, each template's oldest first. A file
    // that cannot be read has none.
    std::vector<Due> due();

    // "Emite": with occurrences due, one question lists them; on Yes each is issued, the
    // rates of EUR and USD fetched first, and the user told what was issued. A template whose
    // occurrence is refused issues nothing more this time. True when nothing was due or every
    // occurrence was issued (or found issued by another installation); false on No or when one
    // was not.
    bool Emite();
    // What the last Emite issued, in order.
    const std::vector<Issued>& issued() const { return issued_; }

    // The question that lists `due`.
    static std::string question(const std::vector<Due>& due);

  private:
    Database& db_;
    const Clock& clock_;
    Prompter& prompter_;
    CurrencyModel& currency_;
    Mailer mailer_;
    std::vector<Issued> issued_;
};

}  // namespace quorint

#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/documents/DocumentStore.h"

namespace quorint {

class Clock;
class CurrencyModel;
class Database;
class Prompter;

// One occurrence of a recurring invoice, issued as a user would write it: the editor opened on
// "Factura Fiscala" in the template's series, the client named (matched in the nomenclator, or
// as the source invoice held it), each line typed through the entry row, "Inregistrare" (the
// number from the series, the client written back, the rates checked). The registration and the
// template's "issued up to" mark are one transaction, begun before the mark is read, so an
// occurrence another installation issued meanwhile is seen and never issued twice.
class RecurringIssue {
  public:
    enum class Result {
        Issued,
        // Another installation issued it (or a later one) meanwhile: nothing written.
        AlreadyIssued,
        // Refused (the user told why) or failed: nothing written.
        Refused
    };
    struct Outcome {
        Result result = Result::Refused;
        // The document issued.
        DocumentStore::Key stored{};
    };

    // `prompter` is asked nothing the user has not confirmed already: the registration's
    // confirmation is answered here. `currency` serves templates in EUR or USD.
    RecurringIssue(Database& db, const Clock& clock, Prompter& prompter, CurrencyModel& currency);

    // Issues occurrence `date` of template `id`; `rate` is the rate of a template in EUR or
    // USD, fetched beforehand so that no request waits under the write lock.
    Outcome issue(std::int64_t id, std::chrono::year_month_day date, const std::string& rate);

  private:
    Database& db_;
    const Clock& clock_;
    Prompter& prompter_;
    CurrencyModel& currency_;
};

}  // namespace quorint

#pragma once

#include "core/documents/currency/RateOptions.h"

namespace quorint {

class Database;

// The company's exchange-rate settings as the fetches read them, from tblSetari at each fetch.
class CompanyRateOptions {
  public:
    // Unset, the day is today's; the percentage is kept as typed.
    static RateOptionsReader of(Database& db);
};

}  // namespace quorint

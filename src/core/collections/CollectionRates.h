#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorint {

class Database;
class ExchangeRates;
class Prompter;

// The exchange rate both collection windows fetch for "EUR" or "USD", through the rate source
// the program is configured with, raised by the company's percentage as the editor's is. The
// window and quorint-cli take the same fetch.
class CollectionRates {
  public:
    // A fetch of the rate for a currency code: the rate, the empty text when there is no
    // connection, nothing when the answer could not be used (the user was told).
    using Fetch = std::function<std::optional<std::string>(const std::string& code)>;

    static Fetch fetcher(ExchangeRates& rates, Database& db, Prompter& prompter);
};

}  // namespace quorint

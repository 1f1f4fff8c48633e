#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/currency/RateDay.h"
#include "core/documents/currency/RateOptions.h"
#include "core/documents/currency/RateReply.h"

namespace quorint {

class Prompter;
class RateSource;

// The rates last fetched, one list for the whole program (the editor, its converter and the
// collection windows share it): item 0 EUR, item 1 USD. Every fetch replaces it; a failed one
// leaves it empty, and so does one that brought rates older than the current ones.
class ExchangeRates {
  public:
    static constexpr std::size_t kEur = 0;
    static constexpr std::size_t kUsd = 1;
    static constexpr const char* kUnreadableMessage =
        "Cursul BNR primit nu poate fi citit ! Introduceti cursul valutar.";
    static constexpr const char* kTitle = "Curs valutar";

    explicit ExchangeRates(RateSource& source);

    RateReply::Status fetch(RateDay day);
    // What the user is told after the last fetch, in Romanian; empty when it brought the rates
    // or found no connection, which the windows show their own way.
    std::string problem() const;

    struct Fetched {
        RateReply::Status status;
        // The effective rate of the item asked for; empty unless fetched.
        std::string rate;
    };
    // Fetches the day the company's options name and gives the effective rate of `item`. A
    // service that answers with an error or not at all, an answer that cannot be read and
    // rates of a past day are each told to the user (problem()), where a request that reaches
    // no server is only being offline.
    Fetched PreiaCurs(std::size_t item, const RateOptionsReader& options, Prompter& prompter);

    const std::vector<std::string>& items() const { return items_; }

    // The rate raised by the percentage, r + r * p / 100, written "0.0000". Both are read by
    // value: an empty or non-numeric percentage counts as 0.
    static std::string effective(const std::string& rate, const std::string& percentage);
    // effective() of the item, nothing when the last fetch brought none.
    std::optional<std::string> effectiveRate(std::size_t item, const std::string& percentage) const;

  private:
    RateSource& source_;
    std::vector<std::string> items_;
    RateReply last_;
};

}  // namespace quorint

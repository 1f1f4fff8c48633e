/*
 * Holds the one shared list of fetched rates and turns each fetch into a message and an effective
 * rate. fetch() keeps the reply's status, date and HTTP code in last_ and moves the rates into
 * items_. problem() reads last_ and effectiveRate() reads items_, so both describe the most recent
 * fetch. PreiaCurs() runs these in order: read the options, fetch, warn if needed, then compute
 * the rate.
 */
#include "core/documents/currency/ExchangeRates.h"

#include <stdexcept>

#include "core/documents/currency/RateSource.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint {

ExchangeRates::ExchangeRates(RateSource& source) : source_(source) {}

RateReply::Status ExchangeRates::fetch(RateDay day) {
    last_ = source_.fetch(day);
    // The items are moved out and last_'s copy cleared, so last_ keeps only the status, date and
    // HTTP code.
    items_ = std::move(last_.items);
    last_.items.clear();
    // Any status other than Fetched empties the list, so rates from an earlier fetch never outlive
    // a failed or stale one.
    if (last_.status != RateReply::Status::Fetched) items_.clear();
    return last_.status;
}

std::string ExchangeRates::problem() const {
    constexpr const char* kTypeIt = " ! Introduceti cursul valutar.";
    switch (last_.status) {
        case RateReply::Status::Timeout:
            return std::string("Serverul cursului BNR nu a raspuns in timp util") + kTypeIt;
        case RateReply::Status::ServerError:
            return "Serverul cursului BNR a raspuns cu eroarea HTTP " +
                   std::to_string(last_.httpStatus) + kTypeIt;
        case RateReply::Status::Unreadable:
            return kUnreadableMessage;
        case RateReply::Status::Stale:
            return "Cursul BNR primit este din data " + LocalDate::text(last_.date) +
                   " si nu este cel curent" + kTypeIt;
        case RateReply::Status::Fetched:
        case RateReply::Status::NoConnection:
            break;
    }
    // Fetched and NoConnection give no text; NoConnection is shown by each window its own way.
    return {};
}

ExchangeRates::Fetched ExchangeRates::PreiaCurs(std::size_t item,
                                                const RateOptionsReader& readOptions,
                                                Prompter& prompter) {
    RateOptions options;
    try {
        options = readOptions();
    } catch (const std::runtime_error&) {
        // Options that cannot be read fall back to RateOptions' defaults so the fetch still
        // happens.
        options = RateOptions{};
    }
    // A true option means today's rate, a false one yesterday's.
    const auto status = fetch(options.OptionCursValutarIeriAzi ? RateDay::Azi : RateDay::Ieri);
    if (const std::string told = problem(); !told.empty()) {
        prompter.showMessage(MessageIcon::Warning, told, kTitle);
    }
    return {.status = status,
            .rate = effectiveRate(item, options.ProcentAdaugatLaCurs).value_or("")};
}

std::string ExchangeRates::effective(const std::string& rate, const std::string& percentage) {
    const Amount r = AmountText::read(rate);
    // A rate of "4.9750" raised by "2" gives 4.9750 + 0.0995 = 5.0745, written with four decimals.
    return AmountText::format(r + r * AmountText::read(percentage) / Amount(100), "0.0000");
}

std::optional<std::string> ExchangeRates::effectiveRate(std::size_t item,
                                                        const std::string& percentage) const {
    // An index past the list, including any index after a failed fetch, gives nothing.
    if (item >= items_.size()) return std::nullopt;
    return effective(items_[item], percentage);
}

}  // namespace quorint

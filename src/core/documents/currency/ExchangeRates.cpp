#include "core/documents/currency/ExchangeRates.h"

#include <stdexcept>

#include "core/documents/currency/RateSource.h"
#include "core/platform/Prompter.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint {

ExchangeRates::ExchangeRates(RateSource& source) : source_(source) {}

RateReply::Status ExchangeRates::fetch(RateDay day) {
    RateReply reply = source_.fetch(day);
    items_ = std::move(reply.items);
    if (reply.status != RateReply::Status::Fetched) items_.clear();
    return reply.status;
}

ExchangeRates::Fetched ExchangeRates::PreiaCurs(std::size_t item,
                                                const RateOptionsReader& readOptions,
                                                Prompter& prompter) {
    RateOptions options;
    try {
        options = readOptions();
    } catch (const std::runtime_error&) {
        options = RateOptions{};
    }
    const auto status = fetch(options.OptionCursValutarIeriAzi ? RateDay::Azi : RateDay::Ieri);
    if (status == RateReply::Status::Unreadable) {
        prompter.showMessage(MessageIcon::Warning, kUnreadableMessage, kUnreadableTitle);
    }
    return {.status = status,
            .rate = effectiveRate(item, options.ProcentAdaugatLaCurs).value_or("")};
}

std::string ExchangeRates::effective(const std::string& rate, const std::string& percentage) {
    const Amount r = AmountText::read(rate);
    return AmountText::format(r + r * AmountText::read(percentage) / Amount(100), "0.0000");
}

std::optional<std::string> ExchangeRates::effectiveRate(std::size_t item,
                                                        const std::string& percentage) const {
    if (item >= items_.size()) return std::nullopt;
    return effective(items_[item], percentage);
}

}  // namespace quorint

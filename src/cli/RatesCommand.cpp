#include "cli/RatesCommand.h"

#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/documents/currency/RateOptions.h"
#include "core/documents/currency/RateSources.h"
#include "core/documents/words/mdlCifreInText.h"
#include "core/platform/HttpClient.h"

namespace quorint {

RatesCommand::RatesCommand(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int RatesCommand::rates(const ProgramSettings& settings, const Clock& clock, Prompter& prompter,
                        const std::string& day, const std::string& percentage) {
    const HttpClient http;
    const auto source = RateSources::fromSettings(settings, http, clock);
    ExchangeRates rates(*source);
    const RateOptions options{.OptionCursValutarIeriAzi = day != "ieri",
                              .ProcentAdaugatLaCurs = percentage};
    const auto fetched = rates.PreiaCurs(
        ExchangeRates::kEur, [&options] { return options; }, prompter);
    if (fetched.status == RateReply::Status::NoConnection) {
        err_ << "quorint-cli: " << PreluareCursBnrModel::kOfflineCaption << '\n';
    }
    if (fetched.status != RateReply::Status::Fetched) return 1;
    out_ << "EUR\t" << fetched.rate << '\n'
         << "USD\t" << *rates.effectiveRate(ExchangeRates::kUsd, percentage) << '\n';
    return 0;
}

int RatesCommand::words(const std::string& amount, const std::string& currency) {
    const std::string text = currency == "RON" ? mdlCifreInText::SumaInLei(amount)
                                               : mdlCifreInText::SumaInValuta(amount, currency);
    if (text.empty()) {
        err_ << "quorint-cli: \"" << amount << "\" nu este o suma\n";
        return 1;
    }
    out_ << text << '\n';
    return 0;
}

}  // namespace quorint

/*
 * Carries the "rates" and "words" commands. rates builds the rate source config.ini names, fetches
 * the EUR reference rate for today or the previous publication day, and prints EUR and USD raised
 * by the given percentage. words checks the amount, writes its decimals as exactly two digits, and
 * prints the text a receipt would print in lei or in a foreign currency. Both return 0 on success
 * and 1 on a refusal or a failed fetch.
 */
#include "cli/RatesCommand.h"

#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/documents/currency/RateOptions.h"
#include "core/documents/currency/RateSources.h"
#include "core/documents/words/mdlCifreInText.h"
#include "core/platform/HttpClient.h"
#include "core/text/AmountInput.h"

namespace quorint {

RatesCommand::RatesCommand(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int RatesCommand::rates(const ProgramSettings& settings, const Clock& clock, Prompter& prompter,
                        const std::string& day, const std::string& percentage) {
    // The HTTP client must outlive the source made from it, so it lives for the whole call.
    const HttpClient http;
    const auto source = RateSources::fromSettings(settings, http, clock);
    ExchangeRates rates(*source);
    // Only "ieri" picks the previous day; "azi" or no --day picks today.
    const RateOptions options{.OptionCursValutarIeriAzi = day != "ieri",
                              .ProcentAdaugatLaCurs = percentage};
    // The options callback returns the fixed options built above, so no window is asked for them.
    const auto fetched = rates.PreiaCurs(
        ExchangeRates::kEur, [&options] { return options; }, prompter);
    // Only a missing connection prints the offline caption. Any status other than Fetched, that
    // one included, exits with 1.
    if (fetched.status == RateReply::Status::NoConnection) {
        err_ << "quorint-cli: " << PreluareCursBnrModel::kOfflineCaption << '\n';
    }
    if (fetched.status != RateReply::Status::Fetched) return 1;
    // EUR is the fetched rate; USD is the effective rate ExchangeRates gives once EUR has been
    // fetched, with the same percentage.
    out_ << "EUR\t" << fetched.rate << '\n'
         << "USD\t" << *rates.effectiveRate(ExchangeRates::kUsd, percentage) << '\n';
    return 0;
}

int RatesCommand::words(const std::string& amount, const std::string& currency) {
    const auto refused = [this, &amount](const std::string& why) {
        err_ << "quorint-cli: \"" << amount << "\" nu este o suma: " << why << '\n';
        return 1;
    };
    // AmountInput decides the syntax first; the decimal rules below apply only to what it accepts.
    if (!AmountInput::read(amount)) {
        return refused("se scrie cu cifre si cel mult un \".\" zecimal");
    }
    // The words print the decimals as they are written: they must be the two digits of the
    // bani, never "5" for 50 nor a third digit the receipt would not print.
    std::string text = amount;
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        // Zeros past the second decimal are dropped and short decimals are padded: "1.500" becomes
        // "1.50", "1.5" becomes "1.50", and "1.505" is refused.
        std::string decimals = text.substr(point + 1);
        while (decimals.size() > 2 && decimals.back() == '0') decimals.pop_back();
        if (decimals.size() > 2) return refused("o chitanta scrie cel mult doua zecimale");
        decimals.resize(2, '0');
        text = text.substr(0, point + 1) + decimals;
    }
    // "RON" gets the lei form; "EUR" and "USD" pass the code to the foreign form.
    const std::string words = currency == "RON" ? mdlCifreInText::SumaInLei(text)
                                                : mdlCifreInText::SumaInValuta(text, currency);
    // An empty result is how the converters decline an amount, for example one with more than 12
    // digits before the point.
    if (words.empty()) {
        return refused(
            "o chitanta scrie in cuvinte doar sume fara semn, de cel mult 12 cifre "
            "inainte de punct");
    }
    out_ << words << '\n';
    return 0;
}

std::vector<CommandDeclaration> RatesCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"rates"},
                          "cursurile de referinta EUR si USD de azi sau din ziua de publicare "
                          "dinainte, marite cu procentul dat, unul pe linie (RatesSource si "
                          "RatesUrl din config.ini)");
    // --day accepts only azi or ieri, and --percent only a number; both are checked before rates
    // runs.
    commands.back()
        .optional("--day", "azi|ieri", "ziua cursului (implicit azi)",
                  CommandDeclaration::oneOf({"azi", "ieri"}))
        .optional("--percent", "P", "procentul adaugat la curs", CommandDeclaration::number());
    commands.emplace_back(std::vector<std::string>{"words"},
                          "suma in litere cum o tiparesc chitantele, in lei (implicit), EUR sau "
                          "USD");
    // SUMA is positional; the currency defaults to RON when omitted.
    commands.back()
        .argument({.name = "SUMA",
                   .help = "cifre, cel mult 12 inainte de un \".\" optional si 2 dupa, fara semn"})
        .optional("--currency", "RON|EUR|USD", "moneda (implicit RON)",
                  CommandDeclaration::oneOf({"RON", "EUR", "USD"}));
    return commands;
}

}  // namespace quorint

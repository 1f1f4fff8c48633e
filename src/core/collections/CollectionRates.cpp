/*
 * Wraps ExchangeRates::PreiaCurs, with the company's rate options, in a callable. Its status maps
 * to the rate text when fetched, an empty string on no connection, and nullopt for any other
 * status.
 */
#include "core/collections/CollectionRates.h"

#include "core/documents/currency/CompanyRateOptions.h"
#include "core/documents/currency/ExchangeRates.h"

namespace quorint {

CollectionRates::Fetch CollectionRates::fetcher(ExchangeRates& rates, Database& db,
                                                Prompter& prompter) {
    // rates, db and prompter are captured by reference, so each must outlive the returned Fetch.
    return [&rates, &db, &prompter](const std::string& code) -> std::optional<std::string> {
        // Any code other than "EUR" fetches the USD rate.
        const auto item = code == "EUR" ? ExchangeRates::kEur : ExchangeRates::kUsd;
        const auto fetched = rates.PreiaCurs(item, CompanyRateOptions::of(db), prompter);
        if (fetched.status == RateReply::Status::Fetched) return fetched.rate;
        if (fetched.status == RateReply::Status::NoConnection) return std::string();
        return std::nullopt;
    };
}

}  // namespace quorint

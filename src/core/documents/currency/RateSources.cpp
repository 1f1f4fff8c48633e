/*
 * Builds the rate source the program settings name, over the given HTTP client and the settings'
 * rates URL.
 */
#include "core/documents/currency/RateSources.h"

#include "core/documents/currency/BnrRateSource.h"
#include "core/documents/currency/DollarRateSource.h"
#include "core/foundation/settings/ProgramSettings.h"

namespace quorint {

std::unique_ptr<RateSource> RateSources::fromSettings(const ProgramSettings& settings,
                                                      const HttpClient& http, const Clock& clock) {
    // Only the exact text "dollar" picks the text service; any other value, empty included, gets
    // the bank feed.
    if (settings.ratesSource() == "dollar") {
        return std::make_unique<DollarRateSource>(http, settings.ratesUrl());
    }
    return std::make_unique<BnrRateSource>(http, settings.ratesUrl(), clock);
}

}  // namespace quorint

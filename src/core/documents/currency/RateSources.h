#pragma once

#include <memory>

#include "core/documents/currency/RateSource.h"

namespace quorint {

class Clock;
class HttpClient;
class ProgramSettings;

// The rate source config.ini names: RatesSource "dollar" is the "$" text service, anything
// else the National Bank's feed; both under RatesUrl.
class RateSources {
  public:
    static std::unique_ptr<RateSource> fromSettings(const ProgramSettings& settings,
                                                    const HttpClient& http, const Clock& clock);
};

}  // namespace quorint

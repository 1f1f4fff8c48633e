#pragma once

#include <string>

#include "core/documents/currency/RateSource.h"

namespace quorint {

class Clock;
class HttpClient;

// The National Bank's own XML feed: "azi" is the newest day of nbrfxrates.xml, "ieri" the
// newest day before today in nbrfxrates10days.xml, so that over a weekend or a holiday it is
// the last publishing day. Each rate is the published one per unit of the currency. Days are
// Romania's. A feed whose day is older than the one the bank has published by now (a cache or
// a mirror that stopped) is Stale: "azi" must be the day BnrCalendar says is out, "ieri" the
// working day before today.
class BnrRateSource final : public RateSource {
  public:
    static constexpr const char* kTodayFeed = "nbrfxrates.xml";
    static constexpr const char* kTenDaysFeed = "nbrfxrates10days.xml";

    BnrRateSource(const HttpClient& http, std::string baseUrl, const Clock& clock);

    RateReply fetch(RateDay day) override;

  private:
    const HttpClient& http_;
    std::string baseUrl_;
    const Clock& clock_;
};

}  // namespace quorint

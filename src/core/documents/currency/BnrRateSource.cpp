#include "core/documents/currency/BnrRateSource.h"

#include "core/documents/currency/BnrFeed.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"
#include "core/text/AmountText.h"

namespace quorint {

BnrRateSource::BnrRateSource(const HttpClient& http, std::string baseUrl, const Clock& clock)
    : http_(http), baseUrl_(std::move(baseUrl)), clock_(clock) {}

RateReply BnrRateSource::fetch(RateDay day) {
    const HttpClient::Response response =
        http_.get(under(baseUrl_, day == RateDay::Azi ? kTodayFeed : kTenDaysFeed));
    if (!response.ok) return {.status = RateReply::Status::NoConnection, .items = {}};
    const RateReply unreadable{.status = RateReply::Status::Unreadable, .items = {}};
    const auto cubes = BnrFeed::parse(response.body);
    if (!cubes) return unreadable;

    const auto today = LocalDate::today(clock_);
    const BnrFeed::Cube* chosen = nullptr;
    for (const auto& cube : *cubes) {
        if (day == RateDay::Ieri && cube.date >= today) continue;
        if (chosen == nullptr || cube.date > chosen->date) chosen = &cube;
    }
    if (chosen == nullptr) return unreadable;
    const auto eur = chosen->rates.find("EUR");
    const auto usd = chosen->rates.find("USD");
    if (eur == chosen->rates.end() || usd == chosen->rates.end()) return unreadable;
    return {.status = RateReply::Status::Fetched,
            .items = {AmountText::plain(eur->second), AmountText::plain(usd->second)}};
}

}  // namespace quorint

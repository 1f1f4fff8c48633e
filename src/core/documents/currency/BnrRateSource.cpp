/*
 * Fetches the bank's feed over HTTP and turns it into one day's EUR and USD rates. fetch() picks
 * the one-day or ten-day feed by `day` and parses it. It keeps the newest allowed Cube and
 * requires both currencies in it. It then compares that Cube's date with the day BnrCalendar says
 * should be out, to tell current rates from stale ones.
 */
#include "core/documents/currency/BnrRateSource.h"

#include "core/documents/currency/BnrCalendar.h"
#include "core/documents/currency/BnrFeed.h"
#include "core/platform/Clock.h"
#include "core/platform/HttpClient.h"
#include "core/text/AmountText.h"

namespace quorint {

BnrRateSource::BnrRateSource(const HttpClient& http, std::string baseUrl, const Clock& clock)
    : http_(http), baseUrl_(std::move(baseUrl)), clock_(clock) {}

RateReply BnrRateSource::fetch(RateDay day) {
    const HttpClient::Response response =
        http_.get(under(baseUrl_, day == RateDay::Azi ? kTodayFeed : kTenDaysFeed));
    if (!response.ok) return failed(response);
    const RateReply unreadable{.status = RateReply::Status::Unreadable};
    const auto cubes = BnrFeed::parse(response.body);
    if (!cubes) return unreadable;

    const auto now = clock_.now();
    const auto today = BnrCalendar::today(now);
    const BnrFeed::Cube* chosen = nullptr;
    for (const auto& cube : *cubes) {
        // For "ieri", today and later are skipped, so on a Saturday the newest remaining Cube is
        // normally Friday's.
        if (day == RateDay::Ieri && cube.date >= today) continue;
        if (chosen == nullptr || cube.date > chosen->date) chosen = &cube;
    }
    if (chosen == nullptr) return unreadable;
    const auto eur = chosen->rates.find("EUR");
    const auto usd = chosen->rates.find("USD");
    if (eur == chosen->rates.end() || usd == chosen->rates.end()) return unreadable;
    const auto due = day == RateDay::Azi ? BnrCalendar::lastPublished(now)
                                         : BnrCalendar::publishingDayBefore(today);
    // Example: "azi" asked on a working Monday at 14:00 while the feed's newest day is Friday
    // gives Stale with Friday's date, which the user's message names.
    if (chosen->date < due) return {.status = RateReply::Status::Stale, .date = chosen->date};
    return {.status = RateReply::Status::Fetched,
            .items = {AmountText::plain(eur->second), AmountText::plain(usd->second)}};
}

}  // namespace quorint

/*
 * Reads the EUR and USD rates from a plain-text service whose answer is fields separated by "$".
 * fetch() asks for the "azi" or "ieri" path, splits the body into trimmed fields and keeps all of
 * them as items. The answer counts as readable only when the first two fields are plain positive
 * numbers.
 */
#include "core/documents/currency/DollarRateSource.h"

#include <stdexcept>

#include "core/platform/HttpClient.h"
#include "core/text/Amount.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// A rate the rest of the program can use: a plain positive decimal number.
bool isRate(const std::string& text) {
    try {
        // An explicit sign is refused even where Amount::parse would accept it, so "+4.97" is not
        // a rate.
        return Amount::parse(text).isPositive() && text.front() != '+' && text.front() != '-';
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::out_of_range&) {
        return false;
    }
}

}  // namespace

DollarRateSource::DollarRateSource(const HttpClient& http, std::string baseUrl)
    : http_(http), baseUrl_(std::move(baseUrl)) {}

RateReply DollarRateSource::fetch(RateDay day) {
    const HttpClient::Response response =
        http_.get(under(baseUrl_, std::string(kPath) + (day == RateDay::Azi ? "azi" : "ieri")));
    if (!response.ok) return failed(response);
    RateReply reply{.status = RateReply::Status::Fetched};
    std::size_t start = 0;
    while (true) {
        // When no further "$" is found, `end` is npos and the substring runs to the end of the
        // body. "4.97$4.55$x" gives "4.97", "4.55" and "x".
        const std::size_t end = response.body.find('$', start);
        reply.items.emplace_back(
            AsciiText::trimWhitespace(std::string_view(response.body).substr(start, end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A body without any "$" makes a single item and so is Unreadable; extra fields beyond the
    // second are kept unchecked.
    if (reply.items.size() < 2 || !isRate(reply.items[0]) || !isRate(reply.items[1])) {
        return {.status = RateReply::Status::Unreadable};
    }
    return reply;
}

}  // namespace quorint

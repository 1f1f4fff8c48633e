/*
 * Asks a configured URL for this computer's public address. The answer is kept only when, after
 * trimming blanks, it has the shape of an IP address; every other outcome gives kUnknown.
 */
#include "core/mail/PublicAddress.h"

#include <algorithm>

namespace quorint {

namespace {

// 45 characters is the longest textual IPv6 form, the one with an IPv4 tail.
constexpr std::size_t kLongestAddress = 45;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool looksLikeAddress(const std::string& text) {
    if (text.empty() || text.size() > kLongestAddress) return false;
    const bool hasSeparator = text.find_first_of(".:") != std::string::npos;
    return hasSeparator && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                      c == '.' || c == ':';
           });
}

}  // namespace

PublicAddress::PublicAddress(std::string url, HttpClient http)
    : url_(std::move(url)), http_(std::move(http)) {}

std::string PublicAddress::fetch() const {
    if (url_.empty()) return kUnknown;
    const auto response = http_.get(url_);
    if (!response.ok) return kUnknown;
    std::string address = trimmed(response.body);
    return looksLikeAddress(address) ? address : kUnknown;
}

}  // namespace quorint

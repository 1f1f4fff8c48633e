/*
 * Builds URLs on the update site and downloads single files into given paths through the HTTP
 * client. Trailing slashes are removed from the base once, so url always joins it to the file name
 * with exactly one "/".
 */
#include "core/update/UpdateSite.h"

#include <random>
#include <system_error>

namespace quorint {

UpdateSite::UpdateSite(std::string baseUrl, HttpClient http)
    : baseUrl_(std::move(baseUrl)), http_(std::move(http)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

HttpClient::Limits UpdateSite::installerLimits() {
    return HttpClient::Limits{.connectTimeout = std::chrono::milliseconds(5000),
                              .totalTimeout = std::chrono::minutes(10),
                              .maxBodyBytes = std::size_t{512} * 1024 * 1024};
}

std::string UpdateSite::url(const std::string& fileName) const {
    // A single generator, seeded once, serves every call.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digits(0, 999999);
    std::string fraction = std::to_string(digits(generator));
    // Zero-pads to six digits: 42 gives "?Rand=0.000042".
    fraction.insert(0, 6 - fraction.size(), '0');
    return baseUrl_ + "/" + fileName + "?Rand=0." + fraction;
}

bool UpdateSite::download(const std::string& fileName, const std::filesystem::path& target) const {
    std::error_code ignored;
    // The old file is removed first, even when no site is configured, so a skipped or failed
    // download leaves no file behind.
    std::filesystem::remove(target, ignored);
    if (!configured()) return false;
    return http_.download(url(fileName), target).ok;
}

}  // namespace quorint

#pragma once

#include <filesystem>
#include <string>

#include "core/platform/HttpClient.h"

namespace quorint {

// The files of the update site (UpdateUrl): each request asks for a fresh copy (a "?Rand="
// query that no cache has seen) and lands in a file of the home folder.
class UpdateSite {
  public:
    UpdateSite(std::string baseUrl, HttpClient http);

    // The limits for an installer, larger than anything else the program downloads.
    static HttpClient::Limits installerLimits();

    // The URL of `fileName` on the site, with its "?Rand=" query.
    std::string url(const std::string& fileName) const;

    // Download: deletes `target`, then writes the answer there as it arrives. False, with no
    // target, when the request fails (no connection, a status other than 2xx, an answer cut
    // short, one too slow or larger than the client's limit) or the file cannot be written.
    bool download(const std::string& fileName, const std::filesystem::path& target) const;

    bool configured() const { return !baseUrl_.empty(); }

  private:
    std::string baseUrl_;
    HttpClient http_;
};

}  // namespace quorint

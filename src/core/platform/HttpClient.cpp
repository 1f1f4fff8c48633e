#include "core/platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "Version.h"

namespace quorint {

namespace {

struct Download {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto* download = static_cast<Download*>(target);
    const std::size_t bytes = size * count;
    if (download->body.size() + bytes > download->limit) {
        download->tooLarge = true;
        // Any count other than `bytes` makes libcurl stop the transfer.
        return 0;
    }
    download->body.append(data, bytes);
    return bytes;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// How long the wait for the network sleeps between two calls of the waiting hook.
constexpr int kWaitStepMs = 20;

constexpr long kMaxRedirects = 3;

// Some servers turn away requests that do not say who asks.
std::string userAgent() {
    return "Quorint/" + std::to_string(version::kMajor) + "." + std::to_string(version::kMinor) +
           "." + std::to_string(version::kRevision);
}

// curl_easy_perform, or the same transfer in short steps with the hook between them.
CURLcode perform(CURL* handle, const std::function<void()>& whileWaiting) {
    if (!whileWaiting) return curl_easy_perform(handle);
    const std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (running > 0) {
            curl_multi_poll(multi.get(), nullptr, 0, kWaitStepMs, nullptr);
            whileWaiting();
        }
    }
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

}  // namespace

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : limits_(limits) {}

HttpClient::Response HttpClient::get(const std::string& url) const {
    initialiseCurlOnce();
    Response response;
    const std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) {
        response.error = "libcurl could not start a request";
        return response;
    }
    Download download;
    download.limit = limits_.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    const std::string agent = userAgent();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = perform(handle, whileWaiting_);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    if (download.tooLarge) {
        response.error =
            "the answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(download.body);
    }
    return response;
}

}  // namespace quorint

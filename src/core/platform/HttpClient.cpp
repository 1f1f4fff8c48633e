/*
 * Sends HTTP requests through libcurl and reports each outcome as a Response. get, post and
 * download differ only in where the body goes, and each one hands perform a sink. perform sets up
 * one easy handle with limits, protocols and headers, then runs it through CurlTransfer::perform
 * with the wait hook. Each piece of the body passes through collect, which counts it against the
 * size limit before the sink sees it. Afterwards perform turns the libcurl result, the status and
 * the flags collect set into ok or a Failure kind.
 */
#include "core/platform/HttpClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <system_error>

#include "Version.h"
#include "core/platform/CurlTransfer.h"
#include "core/platform/FileDescriptor.h"

namespace quorint {

namespace {

// State that perform shares with collect through CURLOPT_WRITEDATA. sink refers to perform's
// argument, so a Download lives only for one perform call.
struct Download {
    const std::function<bool(const char*, std::size_t)>& sink;
    std::size_t received = 0;
    std::size_t limit = 0;
    bool tooLarge = false;
    bool notKept = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto* download = static_cast<Download*>(target);
    const std::size_t bytes = size * count;
    // Any count other than `bytes` makes libcurl stop the transfer.
    if (download->received + bytes > download->limit) {
        download->tooLarge = true;
        return 0;
    }
    // A sink says false when it could not keep the piece, such as a failed file write in download.
    if (!download->sink(data, bytes)) {
        download->notKept = true;
        return 0;
    }
    download->received += bytes;
    return bytes;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A write cut short by a signal is retried. A zero-byte write counts as a failure, so the
        // loop cannot spin without progress.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

constexpr long kMaxRedirects = 3;

// Codes not listed here, such as an unknown host, a refused connection or a TLS error, become
// NoConnection.
HttpClient::Failure failureOf(CURLcode result) {
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpClient::Failure::Timeout;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return HttpClient::Failure::Unreadable;
        default:
            return HttpClient::Failure::NoConnection;
    }
}

// Some servers turn away requests that do not say who asks.
std::string userAgent() {
    return "Quorint/" + std::to_string(version::kMajor) + "." + std::to_string(version::kMinor) +
           "." + std::to_string(version::kRevision);
}

}  // namespace

// Default limits: 5 s to connect, 15 s in all, 1 MiB of body.
HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : limits_(limits) {}

HttpClient::Response HttpClient::get(const std::string& url) const {
    std::string body;
    Response response = perform(url, nullptr, [&body](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    });
    // Only ok moves the body into body. An error status keeps it as errorBody, and any other
    // failure drops whatever arrived.
    if (response.ok) {
        response.body = std::move(body);
    } else if (response.failure == Failure::Status) {
        response.errorBody = std::move(body);
    }
    return response;
}

HttpClient::Response HttpClient::post(const std::string& url, const std::string& contentType,
                                      const std::string& body) const {
    const Upload upload{contentType, body};
    std::string answer;
    Response response = perform(url, &upload, [&answer](const char* data, std::size_t size) {
        answer.append(data, size);
        return true;
    });
    if (response.ok) {
        response.body = std::move(answer);
    } else if (response.failure == Failure::Status) {
        response.errorBody = std::move(answer);
    }
    return response;
}

HttpClient::Response HttpClient::download(const std::string& url,
                                          const std::filesystem::path& target) const {
    // Never through a link planted where the file is to be.
    FileDescriptor file(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        Response refused;
        refused.error =
            "cannot write " + target.string() + ": " + std::system_category().message(errno);
        return refused;
    }
    Response response = perform(url, nullptr, [&file](const char* data, std::size_t size) {
        return writeAll(file.get(), data, size);
    });
    // Closing is checked because a write the disk refused may show up only at close. The check
    // overrides only an ok response, so an earlier error is kept.
    const int closed = file.close();
    if (response.ok && closed != 0) {
        response.ok = false;
        response.error =
            "cannot write " + target.string() + ": " + std::system_category().message(closed);
    }
    // Any failure, the close included, removes the partial file. A removal that fails is ignored.
    if (!response.ok) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return response;
}

HttpClient::Response HttpClient::perform(const std::string& url, const Upload* upload,
                                         const Sink& sink) const {
    Response response;
    const CurlTransfer::Handle curl = CurlTransfer::start();
    if (!curl) {
        response.error = "libcurl could not start a request";
        return response;
    }
    Download download{.sink = sink, .limit = limits_.maxBodyBytes};
    // Zeroed, so an empty first byte later means libcurl left no detail and curl_easy_strerror is
    // used instead.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    const std::string agent = userAgent();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
    // The URL and every redirect are limited to HTTP and HTTPS, so no other scheme is followed.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The empty string offers every encoding libcurl can decode. collect then counts decoded bytes
    // against the limit.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    std::unique_ptr<curl_slist, HeaderListFree> headers;
    // The head is released before reset because curl_slist_append may return the same head
    // pointer. Resetting to that same pointer would free the list still in use. If the append
    // fails, the old list stays owned and is freed.
    const auto addHeader = [&headers](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown == nullptr) throw std::bad_alloc();
        (void)headers.release();
        headers.reset(grown);
    };
    // Content-Type goes first, then each header added with addHeader, in the order they were
    // added.
    if (upload != nullptr) addHeader("Content-Type: " + upload->contentType);
    for (const std::string& line : headers_) addHeader(line);
    if (upload != nullptr) {
        // The size is set explicitly, so a body holding NUL bytes is sent whole. libcurl reads the
        // body from the caller's string while the transfer runs.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(upload->body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, upload->body.c_str());
    }
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode result = CurlTransfer::perform(handle, whileWaiting_);
    // The status is read even on failure, so a cut answer still reports its code, or 0 if none
    // came.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    // The flags are checked before result because collect returning 0 makes libcurl report a write
    // error. failureOf would call that NoConnection and hide the real reason.
    if (download.tooLarge) {
        response.failure = Failure::Unreadable;
        response.error =
            "the answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (download.notKept) {
        response.error = "the answer could not be kept";
    } else if (result != CURLE_OK) {
        response.failure = failureOf(result);
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    } else if (response.status < 200 || response.status > 299) {
        response.failure = Failure::Status;
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    return response;
}

}  // namespace quorint

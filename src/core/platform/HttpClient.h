#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorint {

// GET and POST requests over HTTP and HTTPS (libcurl). Whatever comes back from the network is
// untrusted: a body is read only up to a limit, and a request that cannot connect, stalls
// past its time-outs, answers with a status other than 2xx or sends more than the limit is a
// failure with nothing kept in its body. Redirects are followed a few times, to HTTP and HTTPS
// only.
class HttpClient {
  public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{5000};
        // The whole request, connection included.
        std::chrono::milliseconds totalTimeout{15000};
        std::size_t maxBodyBytes = 1024 * 1024;
    };

    // Why a request failed, in the kinds a user is told apart.
    enum class Failure {
        None,
        // No server reached: no network, an unknown host, nobody listening, no secure
        // connection, an address the client does not take.
        NoConnection,
        // Connected or not, the answer did not come within the time-outs.
        Timeout,
        // The server answered with a status other than 2xx.
        Status,
        // An answer came but not whole: cut, garbled or larger than the limit.
        Unreadable,
    };

    struct Response {
        // True for a complete 2xx answer within the limits.
        bool ok = false;
        Failure failure = Failure::None;
        // The HTTP status, 0 when none came.
        long status = 0;
        // Empty unless ok.
        std::string body;
        // The body of an answer with an error status, within the limit: some services say
        // in it why they refused. Empty otherwise.
        std::string errorBody;
        // What went wrong, for a log or a developer; empty when ok.
        std::string error;
    };

    HttpClient();
    explicit HttpClient(Limits limits);

    // Called again and again while a request waits for the network, so that a window can keep
    // handling its events during the wait; nothing is called when no hook is set.
    void setWhileWaiting(std::function<void()> hook) { whileWaiting_ = std::move(hook); }
    // A header line sent with every request ("Authorization: Bearer …"). libcurl keeps it
    // from the hosts a redirect leads to.
    void addHeader(std::string line) { headers_.push_back(std::move(line)); }

    Response get(const std::string& url) const;
    // POST of `body` with the given Content-Type; the answer is read as for get().
    Response post(const std::string& url, const std::string& contentType,
                  const std::string& body) const;

    // GET whose body goes to `target` as it arrives, never held whole in memory, with the same
    // limit on its size. The file is made new, readable by its owner only; when the answer is
    // not ok it is removed. The response's body stays empty.
    Response download(const std::string& url, const std::filesystem::path& target) const;

    const Limits& limits() const { return limits_; }

  private:
    struct Upload {
        const std::string& contentType;
        const std::string& body;
    };
    // The body goes to `sink`, which takes each piece and says whether it kept it.
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    Response perform(const std::string& url, const Upload* upload, const Sink& sink) const;

    Limits limits_;
    std::function<void()> whileWaiting_;
    std::vector<std::string> headers_;
};

}  // namespace quorint

#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace quorint::test {

// A real HTTP server on 127.0.0.1 and a free port, answering GET and POST requests from a
// table of paths, for as long as the object lives. Unknown paths answer 404.
class LocalHttpServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        // Waited before answering, to stand for a service that hangs.
        std::chrono::milliseconds delay{0};
        // Sent as the Location header when not empty (a redirect).
        std::string location{};
        // The connection drops after this many bytes of the body, its whole length announced.
        std::size_t cutAfter = std::string::npos;
        // The body stops after this many bytes, its whole length announced, until release().
        std::size_t holdAfter = std::string::npos;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // `path` with its query, as requested: "/nbrfxrates.xml", "/value.php?arg=azi"; a path
    // given without a query also answers that path with any query.
    void answer(const std::string& path, Answer answer);
    // "http://127.0.0.1:<port>/"
    std::string baseUrl() const;
    // Lets every answer held at its holdAfter go on to its end.
    void release();
    // The paths asked for so far, with their queries, in order.
    std::vector<std::string> requests() const;
    // The User-Agent header of each request, in the same order.
    std::vector<std::string> userAgents() const;
    // The body of each request (empty for a GET), in the same order.
    std::vector<std::string> bodies() const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::vector<std::string> userAgents_;
    std::vector<std::string> bodies_;
};

}  // namespace quorint::test

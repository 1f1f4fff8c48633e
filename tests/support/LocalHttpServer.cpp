/*
 * Runs an httplib server on a background thread, and one handler answers every GET and POST. The
 * handler records each request's path, user agent and body under the mutex and picks a canned
 * Answer registered through answer(). It then sends that answer whole, cuts it short, or holds it
 * until release() sets a shared flag. The accessors copy the records under the same mutex, so
 * tests can read them while requests keep arriving.
 */
#include "LocalHttpServer.h"

#include <httplib.h>

#include <stdexcept>

namespace quorint::test {

namespace {

// Parameters come from the library's parsed map, so they are joined in key order: a request for
// "/v?b=2&a=1" is recorded as "/v?a=1&b=2".
std::string withQuery(const httplib::Request& request) {
    std::string path = request.path;
    std::string query;
    for (const auto& [key, value] : request.params) {
        query += (query.empty() ? "?" : "&") + key + "=" + value;
    }
    return path + query;
}

}  // namespace

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = withQuery(request);
        Answer answer{.status = 404, .body = "", .contentType = "text/plain"};
        {
            // Recording and lookup share one lock; the Answer is copied, so a later answer() call
            // cannot change a response already under way.
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            userAgents_.push_back(request.get_header_value("User-Agent"));
            bodies_.push_back(request.body);
            auto found = answers_.find(path);
            // A path registered without a query answers whatever query comes with it.
            if (found == answers_.end()) found = answers_.find(request.path);
            if (found != answers_.end()) answer = found->second;
        }
        // The sleep is outside the lock, so other requests and the accessors do not wait on a
        // delayed answer; this request is already recorded.
        std::this_thread::sleep_for(answer.delay);
        response.status = answer.status;
        if (!answer.location.empty()) response.set_header("Location", answer.location);
        // Holding is checked before cutting, so it wins when both are set; the npos default never
        // holds.
        if (answer.holdAfter < answer.body.size()) {
            response.set_content_provider(
                answer.body.size(), answer.contentType.c_str(),
                [answer, released = released_](std::size_t offset, std::size_t,
                                               httplib::DataSink& sink) {
                    if (offset < answer.holdAfter) {
                        sink.write(answer.body.data() + offset, answer.holdAfter - offset);
                    } else if (*released) {
                        sink.write(answer.body.data() + offset, answer.body.size() - offset);
                    } else {
                        // Writing nothing leaves the offset where it was, so the provider keeps
                        // being called until release() or until the client leaves.
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    return sink.is_writable();
                });
            return;
        }
        // With npos, or with any cut at or past the body's length, the whole body is sent
        // normally.
        if (answer.cutAfter >= answer.body.size()) {
            response.set_content(answer.body, answer.contentType.c_str());
            return;
        }
        // The whole length announced, part of the body sent, then the connection dropped.
        response.set_content_provider(
            answer.body.size(), answer.contentType.c_str(),
            [answer](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Returning false ends the response early, so the client gets fewer bytes than
                // announced: a 10-byte body cut after 4 sends 4 bytes and then drops.
                if (offset >= answer.cutAfter) return false;
                sink.write(answer.body.data() + offset, answer.cutAfter - offset);
                return true;
            });
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    // bind_to_any_port returns the chosen port, or a negative value when it cannot bind.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    // listen_after_bind blocks, so it gets its own thread; the wait that follows keeps a test from
    // connecting before the server accepts.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    // stop makes listen_after_bind return, so the join can finish.
    server_->stop();
    thread_.join();
}

void LocalHttpServer::answer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

void LocalHttpServer::release() { *released_ = true; }

std::string LocalHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> LocalHttpServer::bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
}

std::vector<std::string> LocalHttpServer::userAgents() const {
    std::lock_guard lock(mutex_);
    return userAgents_;
}

}  // namespace quorint::test

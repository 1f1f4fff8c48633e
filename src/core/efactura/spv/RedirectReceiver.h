#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quorint {

// Receives the browser's return to a redirect address on this computer (LoopbackRedirect):
// the windows listen on the loopback interface while a small window waits for the user; tests
// answer from a script.
class RedirectReceiver {
  public:
    enum class Result {
        // `target` holds the request's target ("/callback?code=…").
        Received,
        // The user chose to paste the address the browser ended on, or the port could not be
        // listened on.
        Paste,
        Cancelled,
    };
    struct Outcome {
        Result result = Result::Cancelled;
        std::string target;
    };

    virtual ~RedirectReceiver() = default;

    // Listens on the loopback port for a GET of `path`; `listening` is called once the port
    // is taken (the browser goes to the authority then, so its return finds someone).
    virtual Outcome receive(std::uint16_t port, const std::string& path,
                            const std::function<void()>& listening) = 0;
};

}  // namespace quorint

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// A redirect address on this computer (http://localhost:PORT/... or http://127.0.0.1:PORT/...),
// where the browser comes back with the authorisation code once the user allowed the program:
// which port to listen on, which request is the browser's, and what the browser is shown.
class LoopbackRedirect {
  public:
    // The request head read before a request is given up: the browser's is a few hundred bytes.
    static constexpr std::size_t kLongestHead = 16 * 1024;

    struct Listen {
        std::uint16_t port = 0;
        // "/callback"; "/" when the address names no path.
        std::string path;
    };

    // Empty for any other address (https, another host, no port, a port that is no number of
    // 1 to 65535): the user then pastes the address the browser ended on.
    static std::optional<Listen> of(std::string_view redirectUri);

    // The target of a request head ("GET /callback?code=… HTTP/1.1\r\n…") when it is a GET of
    // `path` ("/callback?code=…"); empty for any other request (a favicon, a stray one) and
    // for a head not yet whole.
    static std::optional<std::string> targetOf(std::string_view head, std::string_view path);

    // The whole answer to the browser: a page telling the user to go back to the program, or,
    // for another request, "not found".
    static std::string answer(bool received);
};

}  // namespace quorint

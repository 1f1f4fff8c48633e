/*
 * Turns a loopback redirect address into the port and path to listen on, recognises the browser's
 * GET of that path in a raw request head, and builds the HTTP reply. The path that of() yields is
 * what targetOf() compares against, and answer() gives the bytes sent back for a match or for any
 * other request.
 */
#include "core/efactura/spv/LoopbackRedirect.h"

#include <algorithm>

namespace quorint {

std::optional<LoopbackRedirect::Listen> LoopbackRedirect::of(std::string_view redirectUri) {
    std::string_view rest;
    // When neither prefix matches, rest stays empty, so the port check below gives nullopt for
    // https, other hosts and other schemes.
    for (const std::string_view host : {"http://localhost:", "http://127.0.0.1:"}) {
        if (redirectUri.starts_with(host)) rest = redirectUri.substr(host.size());
    }
    // With no slash, slash is the length of rest, so the whole of rest is the port and the path
    // becomes "/".
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view port = rest.substr(0, slash);
    // At most five digits keeps stoi within int; the range check then rules out 0 and values from
    // 65536 to 99999.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return std::nullopt;
    std::string path(rest.substr(slash));
    path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
    if (path.empty()) path = "/";
    return Listen{static_cast<std::uint16_t>(number), path};
}

std::optional<std::string> LoopbackRedirect::targetOf(std::string_view head,
                                                      std::string_view path) {
    // Without the first CRLF the request line is not yet whole, so nothing is matched.
    const std::size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string_view::npos || !head.starts_with("GET ")) return std::nullopt;
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t targetEnd = line.find(' ', 4);
    if (targetEnd == std::string_view::npos) return std::nullopt;
    const std::string_view target = line.substr(4, targetEnd - 4);
    // Only the part before "?" is compared, and exactly: "/callback?code=abc" matches "/callback",
    // but "/callback/" does not; the target is returned with its query.
    const std::string_view targetPath = target.substr(0, std::min(target.find('?'), target.size()));
    if (targetPath != path) return std::nullopt;
    return std::string(target);
}

std::string LoopbackRedirect::answer(bool received) {
    const std::string page =
        received ? "<!DOCTYPE html><html lang=\"ro\"><head><meta charset=\"utf-8\">"
                   "<title>Quorint</title></head><body><p>Raspunsul ANAF a ajuns la Quorint. "
                   "Puteti inchide aceasta fereastra si reveni in program.</p></body></html>"
                 : "Not found";
    // Content-Length counts the page's bytes, and Connection: close tells the browser that no
    // further request is taken on this connection.
    return std::string(received ? "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8"
                                : "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain") +
           "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
           std::to_string(page.size()) + "\r\n\r\n" + page;
}

}  // namespace quorint

/*
 * Speaks just enough of the PostgreSQL wire protocol to ask for a cleartext password and refuse
 * it. A background thread polls the loopback listener and handles one client at a time. For each
 * client it reads startup packets, declines encryption requests, asks for a password, records it
 * under the mutex and sends a fatal error before the connection closes. The accessors read the
 * passwords and the count under the same mutex.
 */
#include "PasswordOnlyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace quorint::test {

namespace {

constexpr std::uint32_t kSslRequest = 80877103;
constexpr std::uint32_t kGssRequest = 80877104;
constexpr std::uint32_t kProtocol3 = 196608;

// Loops because recv may return fewer bytes than asked; a closed connection or an error gives
// false.
bool readAll(int socket, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::recv(socket, bytes, size, 0);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a peer that has gone away from raising SIGPIPE in the test process; a
        // failed send simply stops.
        const ssize_t done = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) return;
        sent += static_cast<std::size_t>(done);
    }
}

std::string int32(std::uint32_t value) {
    // Protocol integers go big-endian on the wire.
    const std::uint32_t network = htonl(value);
    return std::string(reinterpret_cast<const char*>(&network), 4);
}

// A message of the server: its type, its length, its body.
std::string message(char type, const std::string& body) {
    // The length counts itself and the body but not the type byte: message('R', int32(3)) is 'R',
    // a length of 8 and four body bytes.
    return std::string(1, type) + int32(static_cast<std::uint32_t>(body.size() + 4)) + body;
}

}  // namespace

PasswordOnlyServer::PasswordOnlyServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed address leaves port 0, so the system picks one, and getsockname reads the chosen
    // port back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the password-only server could not listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

PasswordOnlyServer::~PasswordOnlyServer() {
    // serve checks this flag after each poll timeout, so the join waits about 50 ms plus any
    // client being handled.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::vector<std::string> PasswordOnlyServer::passwords() const {
    const std::lock_guard lock(mutex_);
    return passwords_;
}

int PasswordOnlyServer::withoutPassword() const {
    const std::lock_guard lock(mutex_);
    return withoutPassword_;
}

void PasswordOnlyServer::serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms timeout is what lets the loop notice stop_.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        login(client);
        ::close(client);
    }
}

void PasswordOnlyServer::login(int client) {
    while (true) {
        std::uint32_t length = 0;
        std::uint32_t code = 0;
        // A startup packet is a length that counts itself, then a code, then the rest.
        if (!readAll(client, &length, 4) || !readAll(client, &code, 4)) return;
        length = ntohl(length);
        code = ntohl(code);
        // Fewer than 8 bytes cannot hold the two fields, and more than 10000 are refused as
        // unreasonable.
        if (length < 8 || length > 10000) return;
        std::string rest(length - 8, '\0');
        if (!readAll(client, rest.data(), rest.size())) return;
        if (code == kSslRequest || code == kGssRequest) {
            // "N" declines encryption, and the client may then send a plain startup packet on the
            // same connection.
            sendAll(client, "N");
            continue;
        }
        if (code != kProtocol3) return;
        break;
    }
    // AuthenticationCleartextPassword.
    sendAll(client, message('R', int32(3)));
    char type = 0;
    std::uint32_t length = 0;
    // Any other message type, or a closed connection, counts as a login without a password.
    if (!readAll(client, &type, 1) || type != 'p' || !readAll(client, &length, 4)) {
        const std::lock_guard lock(mutex_);
        ++withoutPassword_;
        return;
    }
    length = ntohl(length);
    // The length covers itself and at least one byte: "abc" arrives with length 8 and the body
    // "abc\0".
    if (length < 5 || length > 10000) return;
    std::string password(length - 4, '\0');
    if (!readAll(client, password.data(), password.size())) return;
    // The password ends at its terminating NUL.
    password.resize(password.find('\0'));
    {
        const std::lock_guard lock(mutex_);
        passwords_.push_back(password);
    }
    // The explicit lengths keep the NULs that end each field, and the last NUL ends the field
    // list; serve closes the connection afterwards.
    sendAll(client, message('E', std::string("SFATAL\0VFATAL\0C28P01\0", 21) +
                                     std::string("Mpassword authentication failed\0", 32) +
                                     std::string(1, '\0')));
}

}  // namespace quorint::test

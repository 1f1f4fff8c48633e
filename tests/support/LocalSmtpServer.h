#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

namespace quorint::test {

// A real SMTP server on 127.0.0.1 (Python's aiosmtpd in a child process) for as long as the
// object lives. TLS modes use a self-signed certificate for 127.0.0.1 made at start.
class LocalSmtpServer {
  public:
    enum class Mode { Plain, StartTls, ImplicitTls, ClosesAtOnce, NeverAnswers };

    struct Received {
        std::string raw;
        std::string envelopeFrom;
        std::vector<std::string> envelopeTo;
        bool tls = false;
        // The user name it logged in with, empty without a login.
        std::string login;
        // Headers decoded by a mail reader (encoded words turned into UTF-8).
        std::vector<std::pair<std::string, std::string>> headers;
        std::string html;
        std::string attachmentName;
        std::string attachmentType;
        std::string attachmentBytes;
        int attachmentCount = 0;

        // The first header of that name, empty when there is none.
        std::string header(const std::string& name) const;
    };

    // With a user and password, logging in with them is required; `mechanism` ("LOGIN" or
    // "PLAIN") limits the server to that one.
    explicit LocalSmtpServer(Mode mode, const std::string& user = {},
                             const std::string& password = {}, const std::string& mechanism = {});
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    int port() const { return port_; }
    // The server's certificate (PEM), to trust it; empty for the plain modes.
    std::filesystem::path certificate() const;
    // The user names of every login attempt so far, refused ones included: a password sent at
    // all shows here.
    std::vector<std::string> loginAttempts() const;
    // The messages accepted so far, waiting up to `wait` for at least `count` of them.
    std::vector<Received> received(std::size_t count = 0,
                                   std::chrono::milliseconds wait = std::chrono::seconds(5)) const;

  private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace quorint::test

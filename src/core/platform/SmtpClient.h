#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "core/platform/MailMessage.h"

namespace quorint {

// Sends one message to an SMTP server (libcurl). With implicitTls the connection is TLS from
// its first byte; otherwise STARTTLS is used whenever the server offers it, and a send that
// logs in requires it: a server that offers no STARTTLS, or a network that takes the offer
// away, would otherwise read the password in the clear, so it gets nothing. Certificates are
// always verified, against the system's authorities and, when given, one more file of trusted
// certificates; a certificate that does not verify fails the send. The password travels only
// to libcurl: it never appears in an error text, and libcurl's verbose output stays off.
class SmtpClient {
  public:
    struct Server {
        std::string host;
        int port = 25;
        bool implicitTls = false;
        bool authenticate = false;
        std::string user;
        std::string password;
    };

    struct Limits {
        // Until the server has answered its greeting.
        std::chrono::milliseconds connectTimeout{60000};
        // The longest wait for any one answer of the server, in whole seconds at least 1.
        std::chrono::seconds responseTimeout{60};
        // The whole exchange, the upload of the attachment included.
        std::chrono::milliseconds totalTimeout{600000};
    };

    struct Result {
        bool ok = false;
        // What went wrong, for a log or a developer; empty when ok.
        std::string error;
        // The send was to log in and the connection could not be made private: nothing,
        // the password least of all, was sent.
        bool withoutTls = false;
    };

    SmtpClient();
    SmtpClient(Limits limits, std::filesystem::path trustedCertificates);

    // Called again and again while a send waits for the network, so that a window can keep
    // handling its events during the wait; nothing is called when no hook is set.
    void setWhileWaiting(std::function<void()> hook) { whileWaiting_ = std::move(hook); }

    Result send(const Server& server, const MailMessage& message) const;

    const Limits& limits() const { return limits_; }

  private:
    Limits limits_;
    std::filesystem::path trustedCertificates_;
    std::function<void()> whileWaiting_;
};

}  // namespace quorint

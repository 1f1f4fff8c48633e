#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorint {

// Where a company's database on a PostgreSQL server is: the libpq URI of section DbConnect's
// Server key, read strictly before libpq sees it. The settings file is plain text, so a URI
// holding a password is refused: the password belongs in libpq's own password file (~/.pgpass
// or PGPASSFILE, mode 0600) or is typed at each opening.
class ServerAddress {
  public:
    static constexpr int kDefaultPort = 5432;
    // The TLS modes an office is offered, weakest first; libpq also takes "allow", which read()
    // keeps.
    static constexpr std::array<std::string_view, 5> kOfferedSslModes{
        "disable", "prefer", "require", "verify-ca", "verify-full"};

    // The URI taken apart, every text as libpq reads it (escapes undone).
    struct Parts {
        // Empty for the local socket; a name, an IPv4 or IPv6 address, or a socket folder.
        std::string host{};
        int port = kDefaultPort;
        std::string database{};
        // Empty when libpq takes the account's name.
        std::string user{};
        // Empty when the URI leaves it to libpq.
        std::string sslMode{};
        // The root certificate the server's is checked against; empty for libpq's own
        // (~/.postgresql/root.crt).
        std::string sslRootCert{};
        // The other parameters the URI carries (kept by a window that does not show them),
        // in their order.
        std::vector<std::pair<std::string, std::string>> others{};

        bool operator==(const Parts&) const = default;
    };

    // Throws std::invalid_argument with a message for the user naming what is wrong; the
    // message never repeats a password the text held.
    static ServerAddress read(std::string_view uri);
    // The URI of `parts`, each text escaped where it would otherwise change what the URI says,
    // and read back as read() reads. Throws std::invalid_argument naming the part refused.
    static ServerAddress compose(const Parts& parts);
    // A port typed by the user: digits only, 1-65535. Throws std::invalid_argument.
    static int readPort(std::string_view text);

    Parts parts() const;

    // The URI as given, what libpq connects with.
    const std::string& uri() const { return uri_; }
    // Empty for the local socket.
    const std::string& host() const { return host_; }
    // libpq's default 5432 when the URI names none.
    int port() const { return port_; }
    const std::string& database() const { return database_; }
    // Empty when libpq takes the account's name.
    const std::string& user() const { return user_; }
    // Empty when the URI leaves it to libpq.
    const std::string& sslMode() const { return sslMode_; }
    // Empty when the URI leaves it to libpq.
    const std::string& sslRootCert() const { return sslRootCert_; }
    // "user@host:port/database", for messages.
    std::string shown() const;

  private:
    std::string uri_;
    std::string host_;
    int port_ = kDefaultPort;
    std::string database_;
    std::string user_;
    std::string sslMode_;
    std::string sslRootCert_;
    std::vector<std::pair<std::string, std::string>> others_;
};

}  // namespace quorint

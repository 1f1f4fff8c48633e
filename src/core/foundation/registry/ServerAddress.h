#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Where a company's database on a PostgreSQL server is: the libpq URI of section DbConnect's
// Server key, read strictly before libpq sees it. The settings file is plain text, so a URI
// holding a password is refused: the password belongs in libpq's own password file (~/.pgpass
// or PGPASSFILE, mode 0600) or is typed at each opening.
class ServerAddress {
  public:
    // Throws std::invalid_argument with a message for the user naming what is wrong; the
    // message never repeats a password the text held.
    static ServerAddress read(std::string_view uri);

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
    // "user@host:port/database", for messages.
    std::string shown() const;

  private:
    std::string uri_;
    std::string host_;
    int port_ = 5432;
    std::string database_;
    std::string user_;
    std::string sslMode_;
};

}  // namespace quorint

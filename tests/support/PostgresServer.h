#pragma once

#include <optional>
#include <string>

namespace quorint::test {

// A fresh, empty database on the test server for one test, dropped again with this object.
// The server is the one whose libpq URI QUORINT_TEST_POSTGRES holds, for a user allowed to
// create databases; `make test` starts one (scripts/with-test-postgres). The database is UTF-8
// with the "C" locale, so texts compare byte by byte unless a statement names a collation, as
// in the company files. Its name holds the process ID and a count, so tests running at once,
// in one program or several, never meet.
class PostgresServer {
  public:
    static constexpr const char* kVariable = "QUORINT_TEST_POSTGRES";

    // The server's URI, or nothing when the variable is unset or empty.
    static std::optional<std::string> uri();
    // Why a test that needs the server did not run, and how to give it one.
    static std::string missing();

    // Creates the database on the server at `serverUri`; throws std::runtime_error with the
    // server's message when it cannot. With `icuLocale` ("en-US"), the database's texts compare
    // as that language sorts them unless a statement or a column names another collation, as a
    // database made by an administrator may.
    explicit PostgresServer(const std::string& serverUri, const std::string& icuLocale = "");
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    const std::string& name() const { return name_; }
    // A libpq connection string for the new database.
    const std::string& connection() const { return connection_; }

  private:
    std::string server_;
    std::string name_;
    std::string connection_;
};

}  // namespace quorint::test

#include "PostgresServer.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quorint::test {

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connect(const std::string& conninfo) {
    Connection connection(PQconnectdb(conninfo.c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        throw std::runtime_error("Cannot connect to the test server: " +
                                 std::string(PQerrorMessage(connection.get())));
    }
    // "Does not exist, skipping" and the like would only clutter the tests' output.
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char*) {}, nullptr);
    return connection;
}

void run(PGconn* connection, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        throw std::runtime_error(sql + ": " + PQerrorMessage(connection));
    }
}

// A connection string value, quoted as libpq reads it.
std::string quoted(const char* value) {
    std::string out = "'";
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c == '\'' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "'";
}

// The server's connection parameters with another database.
std::string withDatabase(const std::string& serverUri, const std::string& name) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(serverUri.c_str(), &error), &PQconninfoFree);
    if (!options) {
        const std::string message = error != nullptr ? error : "out of memory";
        PQfreemem(error);
        throw std::runtime_error(std::string(PostgresServer::kVariable) + ": " + message);
    }
    std::string conninfo = "dbname=" + quoted(name.c_str());
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (option->val == nullptr || std::string_view(option->keyword) == "dbname") continue;
        conninfo += " " + std::string(option->keyword) + "=" + quoted(option->val);
    }
    return conninfo;
}

}  // namespace

std::optional<std::string> PostgresServer::uri() {
    const char* value = std::getenv(kVariable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

std::string PostgresServer::missing() {
    return std::string("No PostgreSQL server for the tests: ") + kVariable +
           " is not set. `make test` starts one; by hand, run the tests under "
           "scripts/with-test-postgres, or set it to the URI of a user allowed to create "
           "databases.";
}

PostgresServer::PostgresServer(const std::string& serverUri, const std::string& icuLocale)
    : server_(serverUri) {
    static std::atomic<unsigned> count{0};
    // Only digits, small letters and "_": the name goes into the statements as it is.
    name_ = "quorint_test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    connection_ = withDatabase(server_, name_);
    const Connection server = connect(server_);
    // A database of an earlier process with the same ID, killed before it dropped it.
    run(server.get(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    // The locale is the test's own text, never an outside input.
    const std::string locale =
        icuLocale.empty() ? std::string("LOCALE 'C'")
                          : "LOCALE 'C.UTF-8' LOCALE_PROVIDER icu ICU_LOCALE '" + icuLocale + "'";
    run(server.get(),
        "CREATE DATABASE " + name_ + " ENCODING 'UTF8' " + locale + " TEMPLATE template0");
}

PostgresServer::~PostgresServer() {
    try {
        const Connection server = connect(server_);
        run(server.get(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The server went away with the database, or the run ends without it: the next
        // creation under this name drops what is left.
    }
}

}  // namespace quorint::test

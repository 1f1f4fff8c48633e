#include "core/foundation/storage/engines/PostgresConnection.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <string_view>
#include <utility>
#include <vector>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/foundation/storage/engines/PostgresCursor.h"

namespace quorint {

namespace {

// Statements stay prepared on the server for the connection's life; lists build their SQL from
// the user's filters, so the kept ones are let go once they are this many.
constexpr std::size_t kMostPrepared = 2000;

constexpr const char* kSessionSettings =
    "SET client_encoding = 'UTF8'; SET standard_conforming_strings = on; "
    "SET client_min_messages = warning";

// The schema's version, as the file keeps it in its header.
constexpr const char* kVersionTable = "qxVersiuneSchema";

struct ResultDeleter {
    void operator()(pg_result* result) const { PQclear(result); }
};
using Result = std::unique_ptr<pg_result, ResultDeleter>;

std::string_view stateOf(const pg_result* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
}

// The program's result code for a server's SQLSTATE.
int codeOf(std::string_view state, bool connectionLost) {
    if (connectionLost || state.starts_with("08") || state.starts_with("57P")) {
        return SQLITE_IOERR;
    }
    if (state.starts_with("23")) return SQLITE_CONSTRAINT;
    if (state == "40001" || state == "40P01" || state == "55P03") return SQLITE_BUSY;
    if (state.starts_with("28")) return SQLITE_AUTH;
    return SQLITE_ERROR;
}

}  // namespace

PostgresConnection::PostgresConnection(pg_conn* connection) : connection_(connection) {}

std::unique_ptr<PostgresConnection> PostgresConnection::connect(
    const std::string& uri, const std::string& password, std::chrono::milliseconds busyTimeout) {
    // The URI is expanded by libpq; the password goes beside it and never into a file.
    std::vector<const char*> keywords{"dbname", "application_name", "connect_timeout"};
    std::vector<const char*> values{uri.c_str(), "quorint", "10"};
    if (!password.empty()) {
        keywords.push_back("password");
        values.push_back(password.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    pg_conn* connection = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (connection == nullptr) throw DatabaseError(SQLITE_NOMEM, "libpq could not start");
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string message = PQerrorMessage(connection);
        // The server asked for a password and had none, or refused the one given (typed, or
        // found in libpq's password file): the caller may ask the user for it.
        const bool login =
            PQconnectionNeedsPassword(connection) != 0 || PQconnectionUsedPassword(connection) != 0;
        PQfinish(connection);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        if (login) throw DatabaseError(SQLITE_AUTH, "Serverul nu primeste parola: " + message);
        throw DatabaseError(SQLITE_CANTOPEN,
                            "Serverul bazei de date nu poate fi contactat: " + message);
    }
    std::unique_ptr<PostgresConnection> opened(new PostgresConnection(connection));
    opened->settings_ = std::string(kSessionSettings) +
                        "; SET lock_timeout = " + std::to_string(busyTimeout.count());
    opened->exec(opened->settings_);
    return opened;
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

void PostgresConnection::fail(pg_result* result, const std::string& context) {
    const bool lost = PQstatus(connection_) != CONNECTION_OK;
    std::string message = result != nullptr ? PQresultErrorMessage(result) : "";
    if (message.empty()) message = PQerrorMessage(connection_);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const int code = codeOf(stateOf(result), lost);
    PQclear(result);
    if (lost) {
        // What was not committed is rolled back by the server; the statements prepared on
        // the lost session are gone with it.
        prepared_.clear();
        locked_ = false;
        throw DatabaseError(code,
                            "Legatura cu serverul bazei de date s-a intrerupt; ce nu era salvat "
                            "nu s-a salvat.\r\nReincercati: Quorint se reconecteaza. (" +
                                message + ")");
    }
    throw DatabaseError(code, message + (context.empty() ? "" : " in: " + context));
}

void PostgresConnection::exec(const std::string& sql) {
    pg_result* result = PQexec(connection_, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, sql);
    PQclear(result);
}

std::unique_ptr<Cursor> PostgresConnection::prepare(std::string_view sql) {
    const std::string key(sql);
    if (const auto found = prepared_.find(key); found != prepared_.end()) {
        return std::make_unique<PostgresCursor>(*this, found->second);
    }
    // A session lost between two saves is found again here, before the next one begins.
    if (PQstatus(connection_) != CONNECTION_OK && !inTransaction()) {
        prepared_.clear();
        locked_ = false;
        PQreset(connection_);
        if (PQstatus(connection_) == CONNECTION_OK) exec(settings_);
    }
    if (prepared_.size() >= kMostPrepared) {
        exec("DEALLOCATE ALL");
        prepared_.clear();
    }
    auto prepared = std::make_shared<Prepared>();
    prepared->translation = PostgresDialect::translate(sql);
    prepared->name = "q" + std::to_string(++statementsPrepared_);
    pg_result* result = PQprepare(connection_, prepared->name.c_str(),
                                  prepared->translation.sql.c_str(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, prepared->translation.sql);
    PQclear(result);
    prepared_.emplace(key, prepared);
    return std::make_unique<PostgresCursor>(*this, std::move(prepared));
}

void PostgresConnection::takeWriteLock() {
    exec("SELECT pg_advisory_lock(" + std::to_string(kWriteLock) + ")");
    locked_ = true;
}

void PostgresConnection::releaseWriteLock() {
    if (!locked_) return;
    locked_ = false;
    exec("SELECT pg_advisory_unlock(" + std::to_string(kWriteLock) + ")");
}

pg_result* PostgresConnection::run(const Prepared& prepared, const std::vector<const char*>& values,
                                   const std::vector<int>& lengths,
                                   const std::vector<int>& formats) {
    const bool alone = prepared.translation.writes && !inTransaction() && !locked_;
    if (prepared.translation.writes && !locked_) takeWriteLock();
    pg_result* result =
        PQexecPrepared(connection_, prepared.name.c_str(), static_cast<int>(values.size()),
                       values.data(), lengths.data(), formats.data(), 0);
    // A statement prepared before a reconnection is prepared again under its name.
    if (stateOf(result) == "26000") {
        PQclear(result);
        result = PQprepare(connection_, prepared.name.c_str(), prepared.translation.sql.c_str(), 0,
                           nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, prepared.translation.sql);
        PQclear(result);
        result = PQexecPrepared(connection_, prepared.name.c_str(), static_cast<int>(values.size()),
                                values.data(), lengths.data(), formats.data(), 0);
    }
    const ExecStatusType status = PQresultStatus(result);
    if (alone) {
        try {
            releaseWriteLock();
        } catch (...) {
            PQclear(result);
            throw;
        }
    }
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail(result, prepared.translation.sql);
    }
    if (prepared.translation.writes) {
        const char* counted = PQcmdTuples(result);
        changes_ = counted != nullptr && *counted != '\0' ? std::stoi(counted) : 0;
        totalChanges_ += changes_;
    }
    if (prepared.translation.inserts && PQntuples(result) > 0) {
        lastInsertRowId_ = std::stoll(PQgetvalue(result, PQntuples(result) - 1, 0));
    }
    return result;
}

pg_result* PostgresConnection::describe(const Prepared& prepared) {
    pg_result* result = PQdescribePrepared(connection_, prepared.name.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, prepared.translation.sql);
    return result;
}

void PostgresConnection::executeScript(std::string_view sql) {
    const PostgresDialect::Translation translation = PostgresDialect::translate(sql, true);
    const bool alone = translation.writes && !inTransaction() && !locked_;
    if (translation.writes && !locked_) takeWriteLock();
    try {
        exec(translation.sql);
    } catch (...) {
        if (alone) releaseWriteLock();
        throw;
    }
    if (alone) releaseWriteLock();
}

void PostgresConnection::defineFunction(const std::string&, TextFunction) {}

void PostgresConnection::defineAggregate(const std::string&, AggregateStart) {}

void PostgresConnection::defineCollation(const std::string&, Collation) {}

void PostgresConnection::begin(bool immediate) {
    // Locked before the transaction's snapshot is taken, so it sees the last writer's rows.
    if (immediate) takeWriteLock();
    try {
        exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
    } catch (...) {
        releaseWriteLock();
        throw;
    }
}

void PostgresConnection::end(bool commit) {
    try {
        exec(commit ? "COMMIT" : "ROLLBACK");
    } catch (...) {
        // A failed COMMIT has ended the transaction too: the server rolled it back.
        if (PQstatus(connection_) == CONNECTION_OK && !inTransaction()) releaseWriteLock();
        throw;
    }
    releaseWriteLock();
}

bool PostgresConnection::inTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(connection_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

int PostgresConnection::schemaVersion() {
    if (!hasTable(kVersionTable)) return 0;
    auto query = prepare(std::string("SELECT Versiune FROM ") + kVersionTable + " WHERE ID = 1");
    return query->step() ? static_cast<int>(query->integer(0)) : 0;
}

void PostgresConnection::setSchemaVersion(int version) {
    executeScript(std::string("CREATE TABLE IF NOT EXISTS ") + kVersionTable +
                  " (ID INTEGER PRIMARY KEY, Versiune INTEGER NOT NULL)");
    auto stamp = prepare(std::string("INSERT INTO ") + kVersionTable +
                         " (ID, Versiune) VALUES (1, ?) ON CONFLICT (ID) DO UPDATE SET "
                         "Versiune = excluded.Versiune");
    stamp->bindInteger(1, version);
    stamp->step();
}

bool PostgresConnection::hasTable(std::string_view name) {
    auto query = prepare(
        "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
        "lower(table_name) = lower(?)");
    query->bindText(1, name);
    return query->step();
}

}  // namespace quorint

#include "core/foundation/storage/engines/PostgresConnection.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <exception>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/foundation/storage/engines/PostgresCursor.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// Statements stay prepared on the server for the connection's life; lists build their SQL from
// the user's filters, so the kept ones are let go once they are this many.
constexpr std::size_t kMostPrepared = 2000;

constexpr const char* kSessionSettings =
    "SET client_encoding = 'UTF8'; SET standard_conforming_strings = on; "
    "SET client_min_messages = warning";

constexpr const char* kBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ";

// The statements that open, end or go back to a savepoint: they read nothing.
bool movesSavepoints(std::string_view sql) {
    return sql.starts_with("SAVEPOINT ") || sql.starts_with("RELEASE ") ||
           sql.starts_with("ROLLBACK TO ");
}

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
        // What was not committed is rolled back by the server; the next statement outside a
        // transaction opens a new session.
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
    if (prepared_.size() >= kMostPrepared) {
        exec("DEALLOCATE ALL");
        prepared_.clear();
    }
    auto prepared = std::make_shared<Prepared>();
    prepared->translation = PostgresDialect::translate(
        sql, false, [this](std::string_view table) { return tableOf(table); });
    prepared->name = "q" + std::to_string(++statementsPrepared_);
    const auto attempt = [&] {
        return PQprepare(connection_, prepared->name.c_str(), prepared->translation.sql.c_str(), 0,
                         nullptr);
    };
    pg_result* result = attempt();
    if (PQresultStatus(result) != PGRES_COMMAND_OK && reconnectIfLost()) {
        PQclear(result);
        result = attempt();
    }
    if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, prepared->translation.sql);
    PQclear(result);
    prepared_.emplace(key, prepared);
    return std::make_unique<PostgresCursor>(*this, std::move(prepared));
}

PostgresDialect::Table PostgresConnection::tableOf(std::string_view name) {
    const std::string key = AsciiText::lower(name);
    if (const auto found = tables_.find(key); found != tables_.end()) return found->second;
    PostgresDialect::Table table;
    auto columns = prepare(
        "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 AND "
        "NOT attisdropped ORDER BY attnum");
    columns->bindText(1, name);
    while (columns->step()) table.columns.emplace_back(columns->textView(0));
    if (table.columns.empty()) throw DatabaseError(SQLITE_ERROR, "no such table: " + key);
    // Partial keys and keys over expressions cannot be a conflict's key.
    auto keys = prepare(
        "SELECT i.indexrelid, a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = "
        "i.indrelid AND a.attnum = ANY (i.indkey) WHERE i.indrelid = to_regclass(?) AND "
        "i.indisunique AND i.indpred IS NULL AND i.indexprs IS NULL "
        "ORDER BY i.indexrelid, array_position(i.indkey::smallint[], a.attnum)");
    keys->bindText(1, name);
    std::string index;
    while (keys->step()) {
        if (table.uniqueKeys.empty() || keys->textView(0) != index) {
            index = keys->textView(0);
            table.uniqueKeys.emplace_back();
        }
        table.uniqueKeys.back().emplace_back(keys->textView(1));
    }
    return tables_.emplace(key, std::move(table)).first->second;
}

void PostgresConnection::forgetTables() {
    tables_.clear();
    std::erase_if(prepared_, [](const auto& entry) { return entry.second->translation.replaces; });
}

bool PostgresConnection::reconnectIfLost() {
    // Inside a transaction its earlier statements went with the session: the caller must be
    // told, never carry on as if they stood.
    if (PQstatus(connection_) == CONNECTION_OK || transactionOpen_) return false;
    prepared_.clear();
    locked_ = false;
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK) return false;
    exec(settings_);
    if (watching_) exec(std::string("LISTEN ") + kWritesChannel);
    return true;
}

void PostgresConnection::execAgainIfLost(const std::string& sql) {
    pg_result* result = PQexec(connection_, sql.c_str());
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && reconnectIfLost()) {
        PQclear(result);
        result = PQexec(connection_, sql.c_str());
        status = PQresultStatus(result);
    }
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, sql);
    PQclear(result);
}

void PostgresConnection::takeWriteLock() {
    // Outside a transaction nothing is lost with a dropped session: the lock is asked again.
    execAgainIfLost("SELECT pg_advisory_lock(" + std::to_string(kWriteLock) + ")");
    locked_ = true;
}

void PostgresConnection::lockForWriting() {
    if (locked_) return;
    if (!inTransaction() || hasRead_) {
        takeWriteLock();
        return;
    }
    // The statement waiting for the lock would take the transaction's snapshot before the
    // writer it waits for commits, and the first write would then be refused as a change to
    // rows it never read. With nothing read yet, the transaction ends and begins again once
    // the lock is held, as a file's deferred transaction writes after the writer before it.
    exec("ROLLBACK");
    std::exception_ptr refused;
    try {
        takeWriteLock();
    } catch (...) {
        refused = std::current_exception();
    }
    exec(std::string(kBegin) + "; " + savepointsBeforeReading_);
    if (refused) std::rethrow_exception(refused);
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
    if (prepared.translation.writes) lockForWriting();
    hasRead_ = true;
    // A prepared statement's plan turns generic after five runs. For a LIKE on a bound pattern
    // that plan takes the search's trigram index whatever the pattern, and one typed letter,
    // which nearly every row holds, then scans the whole index at twice the cost of reading
    // the table; its text is planned again with each run's values instead.
    const auto execute = [&] {
        if (prepared.translation.plannedPerRun) {
            return PQexecParams(connection_, prepared.translation.sql.c_str(),
                                static_cast<int>(values.size()), nullptr, values.data(),
                                lengths.data(), formats.data(), 0);
        }
        return PQexecPrepared(connection_, prepared.name.c_str(), static_cast<int>(values.size()),
                              values.data(), lengths.data(), formats.data(), 0);
    };
    pg_result* result = execute();
    // A read outside a transaction is read again on a new session; a write alone may have
    // been committed before the session dropped, so it is told, not repeated.
    if (PQresultStatus(result) == PGRES_FATAL_ERROR && !prepared.translation.writes &&
        reconnectIfLost()) {
        PQclear(result);
        result = execute();
    }
    // A statement prepared before a reconnection is prepared again under its name.
    if (stateOf(result) == "26000") {
        PQclear(result);
        result = PQprepare(connection_, prepared.name.c_str(), prepared.translation.sql.c_str(), 0,
                           nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, prepared.translation.sql);
        PQclear(result);
        result = execute();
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
    if (translation.writes) lockForWriting();
    try {
        exec(translation.sql);
    } catch (...) {
        if (alone) releaseWriteLock();
        throw;
    }
    if (alone) releaseWriteLock();
    if (translation.writes) forgetTables();
    if (inTransaction() && !hasRead_) {
        if (movesSavepoints(sql)) {
            savepointsBeforeReading_ += translation.sql + "; ";
        } else {
            hasRead_ = true;
        }
    }
}

void PostgresConnection::defineFunction(const std::string&, TextFunction) {}

void PostgresConnection::defineAggregate(const std::string&, AggregateStart) {}

void PostgresConnection::defineCollation(const std::string&, Collation) {}

void PostgresConnection::begin(bool immediate) {
    // Locked before the transaction's snapshot is taken, so it sees the last writer's rows.
    if (immediate) takeWriteLock();
    try {
        if (locked_) {
            exec(kBegin);
        } else {
            execAgainIfLost(kBegin);
        }
    } catch (...) {
        releaseWriteLock();
        throw;
    }
    transactionOpen_ = true;
    hasRead_ = false;
    savepointsBeforeReading_.clear();
}

void PostgresConnection::end(bool commit) {
    transactionOpen_ = false;
    try {
        exec(commit ? "COMMIT" : "ROLLBACK");
    } catch (...) {
        // A failed COMMIT has ended the transaction too: the server rolled it back.
        if (PQstatus(connection_) == CONNECTION_OK && !inTransaction()) releaseWriteLock();
        if (PQstatus(connection_) != CONNECTION_OK) locked_ = false;
        throw;
    }
    releaseWriteLock();
}

bool PostgresConnection::inTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(connection_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PostgresConnection::watchOthersWrites() {
    exec(std::string("LISTEN ") + kWritesChannel);
    watching_ = true;
}

std::set<std::string> PostgresConnection::takeOthersWrites() {
    std::set<std::string> tables;
    if (!watching_) return tables;
    // Reads what has arrived without waiting; a lost connection shows at the next statement.
    PQconsumeInput(connection_);
    const int own = PQbackendPID(connection_);
    while (PGnotify* notice = PQnotifies(connection_)) {
        if (notice->be_pid != own) tables.insert(notice->extra);
        PQfreemem(notice);
    }
    return tables;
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

#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/foundation/storage/engines/Connection.h"
#include "core/foundation/storage/engines/PostgresDialect.h"

struct pg_conn;
struct pg_result;

namespace quorint {

// A company's database on a PostgreSQL server, through libpq.
//
// Writers keep the file engine's rules: one writer at a time per company, under an advisory
// lock that an immediate transaction takes before it begins (so its snapshot is taken after the
// previous writer committed) and any other write takes before writing. Transactions read a
// snapshot (REPEATABLE READ), so a deferred transaction that reads and later writes rows another
// user changed meanwhile fails as the file's busy lock does, never overwriting them. The
// functions, aggregates and collations the lists define are created on the server with the
// schema, so the definitions asked here have nothing left to do.
class PostgresConnection : public Connection {
  public:
    // The advisory lock every writer of a company's database takes (ASCII "QUOR").
    static constexpr long long kWriteLock = 0x51554f52;

    // Waits for another writer's lock as long as `busyTimeout`, as a file does.
    static std::unique_ptr<PostgresConnection> connect(const std::string& uri,
                                                       const std::string& password,
                                                       std::chrono::milliseconds busyTimeout);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    Engine engine() const override { return Engine::Server; }
    std::unique_ptr<Cursor> prepare(std::string_view sql) override;
    void executeScript(std::string_view sql) override;
    void defineFunction(const std::string& name, TextFunction function) override;
    void defineAggregate(const std::string& name, AggregateStart start) override;
    void defineCollation(const std::string& name, Collation compare) override;
    void begin(bool immediate) override;
    void end(bool commit) override;
    bool inTransaction() const override;
    std::int64_t lastInsertRowId() override { return lastInsertRowId_; }
    int changes() const override { return changes_; }
    long long totalChanges() const override { return totalChanges_; }
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    bool hasTable(std::string_view name) override;
    bool fileHasMoved() const override { return false; }
    void watchOthersWrites() override;
    std::set<std::string> takeOthersWrites() override;

    // The channel of the notices the schema's triggers send when a transaction writes.
    static constexpr const char* kWritesChannel = "quorint_scrieri";

    // For the cursors: runs a prepared statement, taking the write lock first when it writes;
    // throws DatabaseError. Keeps the changes and, for an INSERT, the new row's ID.
    struct Prepared {
        std::string name;
        PostgresDialect::Translation translation;
    };
    pg_result* run(const Prepared& prepared, const std::vector<const char*>& values,
                   const std::vector<int>& lengths, const std::vector<int>& formats);
    // The columns a prepared statement returns, before it runs.
    pg_result* describe(const Prepared& prepared);

  private:
    explicit PostgresConnection(pg_conn* connection);

    // Runs text without parameters; throws DatabaseError unless it succeeds.
    void exec(const std::string& sql);
    // A session that dropped outside a transaction is opened again; false when it stands, when a
    // transaction went with it, or when the server still cannot be reached.
    bool reconnectIfLost();
    void execAgainIfLost(const std::string& sql);
    void takeWriteLock();
    void releaseWriteLock();
    // Takes kWriteLock before a write. A transaction that has read nothing yet begins again
    // behind it, so that its snapshot holds what the writer it waited for committed.
    void lockForWriting();
    [[noreturn]] void fail(pg_result* result, const std::string& context);
    // The columns and unique keys of a table an INSERT OR REPLACE writes, asked of the server
    // once per table and kept until a script changes the schema.
    PostgresDialect::Table tableOf(std::string_view name);
    // After a change of the schema: replacing statements are written again for the new columns.
    void forgetTables();

    pg_conn* connection_ = nullptr;
    // What each session begins with, again after a reconnection.
    std::string settings_;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> prepared_;
    std::unordered_map<std::string, PostgresDialect::Table> tables_;
    // Whether this session holds kWriteLock, and whether for a whole transaction.
    bool locked_ = false;
    bool watching_ = false;
    // A transaction begun here and not yet ended, even when its session has dropped.
    bool transactionOpen_ = false;
    // Whether the open transaction has run a statement that reads, and the savepoint
    // statements it ran before that, to run again when it begins again.
    bool hasRead_ = false;
    std::string savepointsBeforeReading_;
    std::uint64_t statementsPrepared_ = 0;
    std::int64_t lastInsertRowId_ = 0;
    int changes_ = 0;
    long long totalChanges_ = 0;
};

}  // namespace quorint

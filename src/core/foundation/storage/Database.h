#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/storage/Statement.h"
#include "core/foundation/storage/engines/Connection.h"
#include "core/foundation/storage/engines/SqliteConnection.h"
#include "core/foundation/storage/engines/TextAggregate.h"

namespace quorint {

class Transaction;

// One company's database: an encrypted file (SQLCipher) or a database on a PostgreSQL server.
// Opened once when the company is chosen and kept for the run, so every operation sees what the
// previous ones wrote. The stores write one SQL text for both engines; the server's connection
// turns it into its own dialect.
class Database {
  public:
    using Engine = Connection::Engine;

    // How long a statement waits for another installation's lock before failing with
    // SQLITE_BUSY.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout =
        SqliteConnection::kDefaultBusyTimeout;
    // The size of the encrypted pages of the files this build creates (docs/decisions/0096);
    // files made before have the engine's older size and open as they are.
    static constexpr int kPageSize = SqliteConnection::kPageSize;
    static constexpr int kOlderPageSize = SqliteConnection::kOlderPageSize;

    // Opens an existing file; throws DatabaseError when it is missing (SQLITE_CANTOPEN; no file
    // is created), the password is wrong (SQLITE_NOTADB) or the file stays locked by another
    // program for longer than `busyTimeout` (SQLITE_BUSY).
    static Database open(const std::filesystem::path& file, const std::string& password,
                         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    // An empty password is refused (DatabaseError SQLITE_MISUSE): it would leave the file in the
    // clear. A password written x'<64 hex digits>' is taken as the raw 256-bit key, without
    // the slow key derivation.
    //
    // Creates a new file protected by the password, with pages of `pageSize` bytes, readable
    // and writable by the owner only; throws when it exists already. The file holds no table
    // but is already encrypted, so a wrong password cannot open it.
    static Database create(const std::filesystem::path& file, const std::string& password,
                           int pageSize = kPageSize);
    // Connects to a company's database on a PostgreSQL server; `uri` is a libpq connection URI
    // or key=value text, `password` (when not empty) goes beside it, never into a file. Throws
    // DatabaseError SQLITE_AUTH when the server wants a password it was not given or refuses
    // the one it was (given here or found in libpq's password file), SQLITE_CANTOPEN when it
    // cannot be reached or refuses otherwise.
    static Database connect(const std::string& uri, const std::string& password,
                            std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);

    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(std::string_view sql);
    // Runs one statement with its parameters bound in order, returning no rows.
    template <typename... Args>
    void execute(std::string_view sql, Args&&... args) {
        prepare(sql).bindAll(std::forward<Args>(args)...).run();
    }
    // Runs SQL text made by the program itself, possibly several statements, without parameters.
    void executeScript(std::string_view sql);

    // A function of one text argument that SQL can call by `name`, such as a sort key. NULL
    // reaches it as empty text; the result is text. The engine may call it once per row, so it
    // must give the same result for the same text. A name defined before keeps its first
    // definition: the engine refuses to replace a function while a statement runs.
    using TextFunction = Connection::TextFunction;
    void defineFunction(const std::string& name, TextFunction function);
    // An aggregate of one text argument that SQL can call by `name`; `start` makes the state of
    // each group. Defined once per name, as functions are.
    using AggregateStart = Connection::AggregateStart;
    void defineAggregate(const std::string& name, AggregateStart start);
    // A collation SQL can name in COLLATE; `compare` is negative, zero or positive as strcmp.
    // Defined once per name, as functions are.
    using Collation = Connection::Collation;
    void defineCollation(const std::string& name, Collation compare);

    // The copies and the compaction below are a file's; on a server they throw DatabaseError
    // (SQLITE_MISUSE), the server having its own tools.
    //
    // Writes a consistent copy of the whole database into `target`, a new file protected by
    // `password` (the same one, so the copy opens as the original does; another one re-keys
    // it), with the same page size. Copies through the engine, page by page under a read lock, so
    // the copy is whole even while this or another program writes to the file. Throws DatabaseError
    // when the target exists or the copy fails; a failed copy leaves no target behind.
    //
    // With `betweenSteps` the pages go a few at a time and it is called after each step; the
    // caller then keeps writers away for the whole copy (a write lock held on another
    // connection), since the read lock is let go between steps.
    void copyInto(const std::filesystem::path& target, const std::string& password,
                  const std::function<void()>& betweenSteps = {});

    // Writes a copy of the whole database into `target`, a new owner-only file protected by
    // `password`, with pages of `pageSize` bytes: tables, rows, indexes, triggers and the
    // version, rebuilt through the engine's export (a page copy cannot change the page size).
    // The caller keeps writers away meanwhile. Throws DatabaseError when the target exists or
    // the copy fails; a failed copy leaves no target behind.
    void exportInto(const std::filesystem::path& target, const std::string& password, int pageSize);

    // Rebuilds the file from its live rows (VACUUM): nothing deleted or overwritten stays in
    // its free space, where a reader of the file could find it again.
    void compact();

    // True while a transaction is open on this connection, whoever began it.
    bool inTransaction() const;

    Engine engine() const { return connection_->engine(); }

    // The schema's version stamp (0 for a database not yet laid out) and whether a table exists.
    int schemaVersion();
    void setSchemaVersion(int version);
    bool hasTable(std::string_view name);

    // Other users' writes on a server: from watchOthersWrites() on, writtenByOthers() gives
    // the tables (lower-cased) that other connections wrote in what they committed since the
    // last call. Always empty on a file.
    void watchOthersWrites() { connection_->watchOthersWrites(); }
    std::set<std::string> writtenByOthers() { return connection_->takeOthersWrites(); }

    std::int64_t lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // Rows changed by every INSERT, UPDATE and DELETE since the file was opened, so a caller can
    // tell whether an operation wrote anything at all.
    long long totalChanges() const;
    // The file's path; empty for a server.
    const std::filesystem::path& path() const { return path_; }
    // The size of the file's encrypted pages, as open() found it; 0 for a server.
    int pageSize() const { return pageSize_; }
    // True when the file opened is no longer the one at path(): renamed, deleted, or its
    // network folder gone. Writes would then land in a file nobody opens again.
    bool fileHasMoved() const;

  private:
    friend class Transaction;

    explicit Database(std::unique_ptr<Connection> connection);
    SqliteConnection& file();

    std::unique_ptr<Connection> connection_;
    std::filesystem::path path_;
    int pageSize_ = 0;
    // The transactions open on this connection, outermost first.
    std::vector<const Transaction*> openTransactions_;
    std::uint64_t savepointsBegun_ = 0;
};

}  // namespace quorint

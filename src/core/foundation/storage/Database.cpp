/*
 * Wraps one Connection, either a SQLCipher file or a PostgreSQL server, and forwards nearly every
 * call to it. The three factories differ only in which engine's connection they build. The
 * constructor caches the path and page size for a file only, so a server keeps an empty path and a
 * page size of 0. copyInto, exportInto and compact go through file(), which throws SQLITE_MISUSE
 * on a server before anything runs.
 */
#include "core/foundation/storage/Database.h"

#include <sqlite3.h>

#include <utility>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/foundation/storage/engines/PostgresConnection.h"
#include "core/foundation/storage/engines/SqliteConnection.h"

namespace quorint {

Database::Database(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {
    // The engine check is what allows the downcast below: only a File connection is treated as a
    // SqliteConnection.
    if (connection_->engine() == Engine::File) {
        const auto& file = static_cast<const SqliteConnection&>(*connection_);
        path_ = file.path();
        pageSize_ = file.pageSize();
    }
}

Database Database::open(const std::filesystem::path& file, const std::string& password,
                        std::chrono::milliseconds busyTimeout) {
    return Database(SqliteConnection::open(file, password, busyTimeout));
}

Database Database::create(const std::filesystem::path& file, const std::string& password,
                          int pageSize) {
    return Database(SqliteConnection::create(file, password, pageSize));
}

Database Database::connect(const std::string& uri, const std::string& password,
                           std::chrono::milliseconds busyTimeout) {
    return Database(PostgresConnection::connect(uri, password, busyTimeout));
}

Database::~Database() = default;
// A moved-from Database keeps a null connection_. It may only be destroyed or assigned to, because
// every other member dereferences the connection.
Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;

// The single gate for the file-only operations; the check runs before any copy, export or VACUUM
// touches the connection.
SqliteConnection& Database::file() {
    if (connection_->engine() != Engine::File) {
        throw DatabaseError(SQLITE_MISUSE, "Only a company file can be copied this way");
    }
    return static_cast<SqliteConnection&>(*connection_);
}

Statement Database::prepare(std::string_view sql) { return Statement(connection_->prepare(sql)); }

void Database::executeScript(std::string_view sql) { connection_->executeScript(sql); }

void Database::defineFunction(const std::string& name, TextFunction function) {
    connection_->defineFunction(name, function);
}

void Database::defineAggregate(const std::string& name, AggregateStart start) {
    connection_->defineAggregate(name, start);
}

void Database::defineCollation(const std::string& name, Collation compare) {
    connection_->defineCollation(name, compare);
}

void Database::copyInto(const std::filesystem::path& target, const std::string& password,
                        const std::function<void()>& betweenSteps) {
    file().copyInto(target, password, betweenSteps);
}

void Database::exportInto(const std::filesystem::path& target, const std::string& password,
                          int pageSize) {
    file().exportInto(target, password, pageSize);
}

// VACUUM goes through file(), so compacting a server database throws instead of running.
void Database::compact() { file().executeScript("VACUUM"); }

bool Database::fileHasMoved() const { return connection_->fileHasMoved(); }

bool Database::inTransaction() const { return connection_->inTransaction(); }

int Database::schemaVersion() { return connection_->schemaVersion(); }

void Database::setSchemaVersion(int version) { connection_->setSchemaVersion(version); }

bool Database::hasTable(std::string_view name) { return connection_->hasTable(name); }

std::int64_t Database::lastInsertRowId() const { return connection_->lastInsertRowId(); }

int Database::changes() const { return connection_->changes(); }

long long Database::totalChanges() const { return connection_->totalChanges(); }

}  // namespace quorint

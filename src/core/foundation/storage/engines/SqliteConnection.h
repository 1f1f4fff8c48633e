#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/foundation/storage/engines/Connection.h"

struct sqlite3;

namespace quorint {

// An encrypted company file (SQLCipher): rollback journal (never WAL: the file may live in a
// shared network folder) and a busy timeout, so several installations can share it.
class SqliteConnection : public Connection {
  public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};
    // The size of the encrypted pages of the files this build creates (docs/decisions/0096);
    // files made before have the engine's older size and open as they are.
    static constexpr int kPageSize = 4096;
    static constexpr int kOlderPageSize = 1024;

    // Opens an existing file, trying the current page size and then the older one; throws
    // DatabaseError as Database::open says.
    static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& file,
                                                  const std::string& password,
                                                  std::chrono::milliseconds busyTimeout);
    // Creates the file as Database::create says.
    static std::unique_ptr<SqliteConnection> create(const std::filesystem::path& file,
                                                    const std::string& password, int pageSize);

    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Engine engine() const override { return Engine::File; }
    std::unique_ptr<Cursor> prepare(std::string_view sql) override;
    void executeScript(std::string_view sql) override;
    void defineFunction(const std::string& name, TextFunction function) override;
    void defineAggregate(const std::string& name, AggregateStart start) override;
    void defineCollation(const std::string& name, Collation compare) override;
    void begin(bool immediate) override;
    void end(bool commit) override;
    bool inTransaction() const override;
    std::int64_t lastInsertRowId() override;
    int changes() const override;
    long long totalChanges() const override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    bool hasTable(std::string_view name) override;
    bool fileHasMoved() const override;

    void copyInto(const std::filesystem::path& target, const std::string& password,
                  const std::function<void()>& betweenSteps);
    void exportInto(const std::filesystem::path& target, const std::string& password, int pageSize);
    const std::filesystem::path& path() const { return path_; }
    int pageSize() const { return pageSize_; }

  private:
    SqliteConnection(sqlite3* db, std::filesystem::path path, int pageSize);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    int pageSize_;
    std::set<std::string> definedNames_;
};

}  // namespace quorint

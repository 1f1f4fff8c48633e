#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/foundation/storage/engines/Cursor.h"
#include "core/foundation/storage/engines/TextAggregate.h"

namespace quorint {

// One engine's connection behind Database: an encrypted company file or a company on a
// PostgreSQL server. Database keeps what both share (the transactions' stack, names defined);
// a connection speaks its engine's dialect and reports failures with the program's result codes.
class Connection {
  public:
    enum class Engine { File, Server };

    using TextFunction = std::string (*)(std::string_view text);
    using AggregateStart = std::unique_ptr<TextAggregate> (*)();
    using Collation = int (*)(std::string_view a, std::string_view b);

    virtual ~Connection() = default;

    virtual Engine engine() const = 0;
    virtual std::unique_ptr<Cursor> prepare(std::string_view sql) = 0;
    virtual void executeScript(std::string_view sql) = 0;

    virtual void defineFunction(const std::string& name, TextFunction function) = 0;
    virtual void defineAggregate(const std::string& name, AggregateStart start) = 0;
    virtual void defineCollation(const std::string& name, Collation compare) = 0;

    // `immediate` takes the company's write lock at once, so two writers never draw the same
    // number.
    virtual void begin(bool immediate) = 0;
    // Ends the outermost transaction.
    virtual void end(bool commit) = 0;
    virtual bool inTransaction() const = 0;

    virtual std::int64_t lastInsertRowId() = 0;
    virtual int changes() const = 0;
    virtual long long totalChanges() const = 0;

    // The schema's version stamp (0 for a company not yet laid out) and whether a table exists.
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    virtual bool hasTable(std::string_view name) = 0;

    // From now on, tells the tables other connections write (a server's notices); a file has
    // no such notices, its writers being other installations on the same file.
    virtual void watchOthersWrites() {}
    // The tables other connections wrote in the transactions they committed since the last
    // call, lower-cased; empty on a file.
    virtual std::set<std::string> takeOthersWrites() { return {}; }

    // Whether the file opened is no longer the one at its path; a server never moves.
    virtual bool fileHasMoved() const = 0;
};

}  // namespace quorint

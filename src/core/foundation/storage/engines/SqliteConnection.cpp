#include "core/foundation/storage/engines/SqliteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/foundation/storage/engines/SqliteCursor.h"

namespace quorint {

namespace {

// Kept connections read the same tables again and again; a larger page cache spares
// decrypting the same pages on every query.
constexpr const char* kConnectionSettings =
    "PRAGMA journal_mode = DELETE;"
    "PRAGMA cache_size = -32768;";

[[noreturn]] void fail(sqlite3* db, int code, const std::string& context) {
    std::string message = context;
    if (db != nullptr) {
        message += ": ";
        message += sqlite3_errmsg(db);
    } else {
        message += ": ";
        message += sqlite3_errstr(code);
    }
    sqlite3_close_v2(db);
    throw DatabaseError(code, message);
}

sqlite3* connect(const std::filesystem::path& file, const std::string& password,
                 std::chrono::milliseconds busyTimeout) {
    sqlite3* db = nullptr;
    const std::string name = file.string();
    // Without SQLITE_OPEN_CREATE a missing file is an error, never a new empty database.
    // A connection never leaves the thread that opened it, so the engine need not lock it on
    // every call.
    int rc =
        sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, "Cannot open \"" + name + "\"");
    // The engine refuses an empty key; a file without one would not be encrypted anyway.
    if (password.empty()) {
        sqlite3_close_v2(db);
        throw DatabaseError(SQLITE_MISUSE, "An empty password cannot protect \"" + name + "\"");
    }
    rc = sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    if (rc != SQLITE_OK) fail(db, rc, "Cannot key \"" + name + "\"");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    return db;
}

// The page size is not stored where it can be read before the key opens the file: it is set
// on the connection before the first page is decrypted.
int setPageSize(sqlite3* db, int pageSize) {
    const std::string pragma = "PRAGMA cipher_page_size = " + std::to_string(pageSize);
    return sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

// Reads the schema, so that the key and the page size are checked: SQLITE_NOTADB when either
// does not open the file.
int probe(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Creates `file` empty, readable and writable by the owner only; throws when it exists.
void createOwnerOnly(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int error = errno;
        throw DatabaseError(SQLITE_CANTOPEN,
                            "Cannot create \"" + file.string() + "\": " + std::strerror(error));
    }
    ::close(fd);
}

void configure(sqlite3* db, const std::string& name) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, kConnectionSettings, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free(error);
        fail(db, sqlite3_extended_errcode(db), "Cannot configure \"" + name + "\"");
    }
}

// The engine hands back one opaque pointer per definition; it points at one of these.
struct FunctionBox {
    Connection::TextFunction function;
};
struct AggregateBox {
    Connection::AggregateStart start;
};
struct CollationBox {
    Connection::Collation compare;
};

std::string_view argumentText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

void callTextFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* box = static_cast<const FunctionBox*>(sqlite3_user_data(context));
    try {
        const std::string result = box->function(argumentText(arguments[0]));
        sqlite3_result_text(context, result.data(), static_cast<int>(result.size()),
                            SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

// The engine keeps one pointer per group in its aggregate context; the state behind it lives
// until the group's final call.
TextAggregate* aggregateOf(sqlite3_context* context, bool create) {
    auto** slot = static_cast<TextAggregate**>(
        sqlite3_aggregate_context(context, create ? static_cast<int>(sizeof(TextAggregate*)) : 0));
    if (slot == nullptr) return nullptr;
    if (*slot == nullptr && create) {
        const auto* box = static_cast<const AggregateBox*>(sqlite3_user_data(context));
        *slot = box->start().release();
    }
    return *slot;
}

void stepAggregate(sqlite3_context* context, int, sqlite3_value** arguments) {
    try {
        TextAggregate* state = aggregateOf(context, true);
        if (state == nullptr) {
            sqlite3_result_error_nomem(context);
            return;
        }
        state->add(argumentText(arguments[0]));
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

void finishAggregate(sqlite3_context* context) {
    std::unique_ptr<TextAggregate> state(aggregateOf(context, false));
    try {
        if (!state) {
            const auto* box = static_cast<const AggregateBox*>(sqlite3_user_data(context));
            state = box->start();
        }
        const std::string result = state->result();
        sqlite3_result_text(context, result.data(), static_cast<int>(result.size()),
                            SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

int callCollation(void* data, int sizeA, const void* a, int sizeB, const void* b) {
    const auto* box = static_cast<const CollationBox*>(data);
    return box->compare({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                        {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

template <typename Box>
void deleteBox(void* box) {
    delete static_cast<Box*>(box);
}

}  // namespace

SqliteConnection::SqliteConnection(sqlite3* db, std::filesystem::path path, int pageSize)
    : db_(db), path_(std::move(path)), pageSize_(pageSize) {}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::filesystem::path& file,
                                                         const std::string& password,
                                                         std::chrono::milliseconds busyTimeout) {
    const std::string name = file.string();
    sqlite3* db = connect(file, password, busyTimeout);
    // The key is only checked when the first page is decrypted: a wrong password surfaces here
    // as SQLITE_NOTADB, a file held exclusively by another program as SQLITE_BUSY. A file of
    // the older page size fails the first try the same way; the second try reuses the key
    // already derived, so it costs no more than reading the first page again.
    int rc = SQLITE_NOTADB;
    int pageSize = kPageSize;
    for (const int size : {kPageSize, kOlderPageSize}) {
        pageSize = size;
        rc = setPageSize(db, size);
        if (rc == SQLITE_OK) rc = probe(db);
        if ((rc & 0xff) != SQLITE_NOTADB) break;
    }
    if (rc != SQLITE_OK) fail(db, rc, "Cannot read \"" + name + "\"");
    configure(db, name);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, file, pageSize));
}

std::unique_ptr<SqliteConnection> SqliteConnection::create(const std::filesystem::path& file,
                                                           const std::string& password,
                                                           int pageSize) {
    const std::string name = file.string();
    // The file is made here, owner-only and only if it does not exist, so the engine never
    // creates it with the default permissions and never overwrites a company.
    createOwnerOnly(file);
    try {
        sqlite3* db = connect(file, password, kDefaultBusyTimeout);
        const int rc = setPageSize(db, pageSize);
        if (rc != SQLITE_OK) fail(db, rc, "Cannot set the page size of \"" + name + "\"");
        configure(db, name);
        std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db, file, pageSize));
        // Writes the first, encrypted page: an empty file would open with any password.
        connection->executeScript("PRAGMA user_version = 1; PRAGMA user_version = 0;");
        return connection;
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

std::unique_ptr<Cursor> SqliteConnection::prepare(std::string_view sql) {
    return std::make_unique<SqliteCursor>(db_, sql);
}

void SqliteConnection::executeScript(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DatabaseError(sqlite3_extended_errcode(db_), message);
    }
}

void SqliteConnection::defineFunction(const std::string& name, TextFunction function) {
    if (definedNames_.contains("f:" + name)) return;
    auto* box = new FunctionBox{function};
    // The engine owns the box from here on, even when it refuses the definition.
    const int rc =
        sqlite3_create_function_v2(db_, name.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, box,
                                   callTextFunction, nullptr, nullptr, deleteBox<FunctionBox>);
    if (rc != SQLITE_OK) throw DatabaseError(rc, "Cannot define the SQL function " + name);
    definedNames_.insert("f:" + name);
}

void SqliteConnection::defineAggregate(const std::string& name, AggregateStart start) {
    if (definedNames_.contains("a:" + name)) return;
    auto* box = new AggregateBox{start};
    // The engine owns the box from here on, even when it refuses the definition.
    const int rc = sqlite3_create_function_v2(
        db_, name.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, box, nullptr, stepAggregate,
        finishAggregate, deleteBox<AggregateBox>);
    if (rc != SQLITE_OK) throw DatabaseError(rc, "Cannot define the SQL aggregate " + name);
    definedNames_.insert("a:" + name);
}

void SqliteConnection::defineCollation(const std::string& name, Collation compare) {
    if (definedNames_.contains("c:" + name)) return;
    // Unlike a function's, a refused collation's box stays ours to free.
    auto box = std::make_unique<CollationBox>(CollationBox{compare});
    const int rc = sqlite3_create_collation_v2(db_, name.c_str(), SQLITE_UTF8, box.get(),
                                               callCollation, deleteBox<CollationBox>);
    if (rc != SQLITE_OK) throw DatabaseError(rc, "Cannot define the SQL collation " + name);
    box.release();
    definedNames_.insert("c:" + name);
}

void SqliteConnection::copyInto(const std::filesystem::path& target, const std::string& password,
                                const std::function<void()>& betweenSteps) {
    // The engine copies pages as they are: a copy of another page size would not open.
    std::unique_ptr<SqliteConnection> copy = create(target, password, pageSize_);
    try {
        sqlite3_backup* backup = sqlite3_backup_init(copy->db_, "main", db_, "main");
        if (backup == nullptr) {
            throw DatabaseError(
                sqlite3_extended_errcode(copy->db_),
                "Cannot copy into \"" + target.string() + "\": " + sqlite3_errmsg(copy->db_));
        }
        // Without steps, all pages in one: the source stays read-locked for the whole copy, so
        // no writer can slip a change between two of its pages.
        constexpr int kPagesPerStep = 16;
        int stepped = SQLITE_OK;
        do {
            stepped = sqlite3_backup_step(backup, betweenSteps ? kPagesPerStep : -1);
            if (stepped == SQLITE_OK && betweenSteps) betweenSteps();
        } while (stepped == SQLITE_OK);
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
            const int code = stepped != SQLITE_DONE ? stepped : finished;
            throw DatabaseError(
                code, "Cannot copy into \"" + target.string() + "\": " + sqlite3_errstr(code));
        }
    } catch (...) {
        copy.reset();
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw;
    }
}

void SqliteConnection::exportInto(const std::filesystem::path& target, const std::string& password,
                                  int pageSize) {
    if (password.empty()) {
        throw DatabaseError(SQLITE_MISUSE,
                            "An empty password cannot protect \"" + target.string() + "\"");
    }
    createOwnerOnly(target);
    try {
        const int stamped = schemaVersion();
        {
            SqliteCursor attach(db_, "ATTACH DATABASE ? AS quorint_export KEY ?");
            attach.bindText(1, target.string());
            attach.bindText(2, password);
            attach.step();
        }
        try {
            // The pragmas take no bound value; the texts are the program's own numbers.
            executeScript("PRAGMA quorint_export.cipher_page_size = " + std::to_string(pageSize) +
                          "; SELECT sqlcipher_export('quorint_export'); "
                          "PRAGMA quorint_export.user_version = " +
                          std::to_string(stamped));
        } catch (...) {
            executeScript("DETACH DATABASE quorint_export");
            throw;
        }
        executeScript("DETACH DATABASE quorint_export");
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw;
    }
}

void SqliteConnection::begin(bool immediate) {
    executeScript(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

void SqliteConnection::end(bool commit) { executeScript(commit ? "COMMIT" : "ROLLBACK"); }

bool SqliteConnection::fileHasMoved() const {
    int moved = 0;
    const int rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return rc == SQLITE_OK && moved != 0;
}

bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t SqliteConnection::lastInsertRowId() { return sqlite3_last_insert_rowid(db_); }

int SqliteConnection::changes() const { return sqlite3_changes(db_); }

long long SqliteConnection::totalChanges() const { return sqlite3_total_changes(db_); }

int SqliteConnection::schemaVersion() {
    SqliteCursor query(db_, "PRAGMA user_version");
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

void SqliteConnection::setSchemaVersion(int version) {
    // The pragma takes no bound value; the text is the program's own number.
    executeScript("PRAGMA user_version = " + std::to_string(version));
}

bool SqliteConnection::hasTable(std::string_view name) {
    SqliteCursor query(
        db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    query.bindText(1, name);
    return query.step();
}

}  // namespace quorint

/*
 * Tests Database, Statement and Transaction: binding and reading values, yes/no storage, column
 * lookup by name, errors, rollback and write locking, password encryption, page sizes and copies,
 * file creation and opening rules, file mode, journal mode and moving a connection. The fixture
 * gives every test its own path. createWithTable makes a file holding table t with an
 * AUTOINCREMENT ID, and count reads a table's row count. Errors are compared by their primary
 * SQLite code through primaryCode.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "TempDir.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SQLite extended result codes keep the primary code in their low 8 bits, so masking with 0xff
// lets tests compare against SQLITE_BUSY and similar codes.
int primaryCode(const DatabaseError& error) { return error.code() & 0xff; }

class DatabaseTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir_.path() / "firma.db"; }

    Database createWithTable() {
        Database db = Database::create(file(), "secret");
        db.executeScript(
            "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nume TEXT, N INTEGER)");
        return db;
    }

    int count(Database& db, const char* table) {
        auto query = db.prepare(std::string("SELECT count(*) FROM ") + table);
        EXPECT_TRUE(query.step());
        return static_cast<int>(query.integer(0));
    }

    TempDir dir_;
};

// The quote-laden text is bound as a parameter, so it is stored as it is and table v survives. 1
// << 40 checks that values above 32 bits keep their full width, and a null const char* binds NULL.
TEST_F(DatabaseTest, BoundValuesReadBackUnchanged) {
    Database db = Database::create(file(), "secret");
    db.executeScript("CREATE TABLE v (a TEXT, b INTEGER, c REAL, d TEXT, e TEXT, f INTEGER)");
    const std::string hostile = "O'Brien'); DROP TABLE v; --";
    db.execute("INSERT INTO v VALUES (?, ?, ?, ?, ?, ?)", hostile, std::int64_t{1} << 40, 2.5,
               static_cast<const char*>(nullptr), "Ţară", -1);
    EXPECT_EQ(db.changes(), 1);
    EXPECT_EQ(db.lastInsertRowId(), 1);

    auto query = db.prepare("SELECT a, b, c, d, e, f FROM v");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), hostile);
    EXPECT_EQ(query.integer(1), std::int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(query.real(2), 2.5);
    EXPECT_TRUE(query.isNull(3));
    // A NULL cell reads as "" through text and as 0 through integer, so isNull is the only way to
    // tell it from an empty or zero value.
    EXPECT_EQ(query.text(3), "");
    EXPECT_EQ(query.integer(3), 0);
    EXPECT_FALSE(query.isNull(4));
    EXPECT_EQ(query.text(4), "Ţară");
    EXPECT_EQ(query.integer(5), -1);
    EXPECT_FALSE(query.step());
}

// textView must agree with text for every column. The integer comes back as "-12" and NULL as "".
// The embedded NUL keeps all 3 bytes, so the view's length counts every byte instead of stopping
// at the first NUL.
TEST_F(DatabaseTest, TextViewsReadWhatTextReads) {
    Database db = Database::create(file(), "secret");
    db.executeScript("CREATE TABLE v (a TEXT, b INTEGER, c TEXT, d TEXT)");
    db.execute("INSERT INTO v VALUES (?, ?, ?, ?)", "Ţară", -12, static_cast<const char*>(nullptr),
               std::string("a\0b", 3));
    auto query = db.prepare("SELECT a, b, c, d FROM v");
    ASSERT_TRUE(query.step());
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(query.textView(column), query.text(column)) << column;
    }
    EXPECT_EQ(query.textView(1), "-12");
    EXPECT_EQ(query.textView(2), "");
    EXPECT_EQ(query.textView(3).size(), 3u);
}

TEST_F(DatabaseTest, YesNoIsStoredAsMinusOneZeroOrNull) {
    Database db = Database::create(file(), "secret");
    db.executeScript("CREATE TABLE v (ID INTEGER PRIMARY KEY, flag INTEGER)");
    struct Case {
        std::optional<bool> bound;
        const char* stored;
    };
    // true is stored as -1, false as 0 and nullopt as NULL, and yesNo must map each back to the
    // value bound.
    const Case cases[] = {{true, "-1"}, {false, "0"}, {std::nullopt, nullptr}};
    auto insert = db.prepare("INSERT INTO v (flag) VALUES (?)");
    auto select = db.prepare("SELECT typeof(flag), flag FROM v WHERE ID = ?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "NULL" : c.stored);
        insert.bind(1, c.bound).run();
        select.bind(1, db.lastInsertRowId());
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.text(0), c.stored == nullptr ? "null" : "integer");
        EXPECT_EQ(select.text(1), c.stored == nullptr ? "" : c.stored);
        EXPECT_EQ(select.yesNo(1), c.bound);
        // Reset lets the same select be rebound to the next row id and stepped again.
        select.reset();
    }
    // Rows written elsewhere may hold 1 for true.
    db.executeScript("INSERT INTO v (flag) VALUES (1)");
    select.bind(1, db.lastInsertRowId());
    ASSERT_TRUE(select.step());
    // yesNo also reads a stored 1 as true, not only -1.
    EXPECT_EQ(select.yesNo(1), true);
}

// columnIndex ignores case and returns -1 for a name the result lacks, while columnName returns
// the spelling written in the query.
TEST_F(DatabaseTest, ColumnsAreFoundByNameWithoutRegardToCase) {
    Database db = createWithTable();
    auto query = db.prepare("SELECT ID, Nume FROM t");
    EXPECT_EQ(query.columnCount(), 2);
    EXPECT_EQ(query.columnIndex("id"), 0);
    EXPECT_EQ(query.columnIndex("NUME"), 1);
    EXPECT_EQ(query.columnIndex("Numele"), -1);
    EXPECT_EQ(query.columnName(1), "Nume");
}

// After run, the bindings stay in place. Rebinding only parameter 2 gives ("a", 2), then
// bindNull(1) gives a NULL name that reads back as "".
TEST_F(DatabaseTest, ResetKeepsBindingsForAnotherRun) {
    Database db = createWithTable();
    auto insert = db.prepare("INSERT INTO t (Nume, N) VALUES (?, ?)");
    insert.bindAll("a", 1).run();
    insert.bind(2, 2).run();
    insert.bindNull(1).run();
    auto query = db.prepare("SELECT Nume, N FROM t ORDER BY ID");
    const std::array<std::pair<std::string, int>, 3> expected{{{"a", 1}, {"a", 2}, {"", 2}}};
    for (const auto& [name, n] : expected) {
        ASSERT_TRUE(query.step());
        EXPECT_EQ(query.text(0), name);
        EXPECT_EQ(query.integer(1), n);
    }
    EXPECT_FALSE(query.step());
}

TEST_F(DatabaseTest, FaultySqlIsReportedNotRun) {
    Database db = createWithTable();
    EXPECT_THROW(db.prepare("SELEC 1"), DatabaseError);
    // prepare rejects text holding two statements, so the INSERT never runs and t stays empty.
    EXPECT_THROW(db.prepare("INSERT INTO t (Nume) VALUES ('x'); DELETE FROM t"), DatabaseError);
    EXPECT_EQ(count(db, "t"), 0);
    EXPECT_THROW(db.executeScript("INSERT INTO missing VALUES (1)"), DatabaseError);
}

// A Transaction that leaves scope without commit rolls back. The committed one must still be there
// after the connection closes and the file is reopened.
TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        Database db = createWithTable();
        {
            Transaction transaction(db);
            db.execute("INSERT INTO t (Nume) VALUES (?)", "lost");
        }
        EXPECT_EQ(count(db, "t"), 0);
        {
            Transaction transaction(db, Transaction::Mode::Immediate);
            db.execute("INSERT INTO t (Nume) VALUES (?)", "kept");
            transaction.commit();
        }
    }
    Database reopened = Database::open(file(), "secret");
    auto query = reopened.prepare("SELECT Nume FROM t");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), "kept");
    EXPECT_FALSE(query.step());
}

// The second connection waits at most 100 ms for the lock. While the first holds an immediate
// write transaction, the second's begin fails with SQLITE_BUSY instead of waiting forever.
TEST_F(DatabaseTest, ImmediateTransactionKeepsOtherWritersOut) {
    Database first = createWithTable();
    Database second = Database::open(file(), "secret", 100ms);
    Transaction holding(first, Transaction::Mode::Immediate);
    try {
        Transaction competing(second, Transaction::Mode::Immediate);
        FAIL() << "a second writer got the lock";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(primaryCode(error), SQLITE_BUSY);
    }
}

TEST_F(DatabaseTest, WrongPasswordCannotOpen) {
    createWithTable();
    try {
        Database::open(file(), "wrong");
        FAIL() << "opened with a wrong password";
    } catch (const DatabaseError& error) {
        // A wrong password does not fail as a password error: opening reports SQLITE_NOTADB.
        EXPECT_EQ(primaryCode(error), SQLITE_NOTADB);
    }
}

// Files of either page size open, find their size, and copy (as backups do) into a file of
// the same size that opens with the same password; a wrong password opens neither.
TEST_F(DatabaseTest, EitherPageSizeOpensAndCopiesAsItIs) {
    // Each pass removes both files first, because create refuses an existing file. pageSize is
    // read back from the opened file, and copyInto must keep it in the copy.
    for (const int pageSize : {Database::kOlderPageSize, Database::kPageSize}) {
        SCOPED_TRACE(pageSize);
        std::filesystem::remove(file());
        std::filesystem::remove(dir_.path() / "copy.db");
        {
            Database db = Database::create(file(), "secret", pageSize);
            db.executeScript("CREATE TABLE t (N INTEGER); INSERT INTO t VALUES (1), (2)");
        }
        Database db = Database::open(file(), "secret");
        EXPECT_EQ(db.pageSize(), pageSize);
        EXPECT_THROW(Database::open(file(), "wrong"), DatabaseError);
        db.copyInto(dir_.path() / "copy.db", "secret");
        Database copy = Database::open(dir_.path() / "copy.db", "secret");
        EXPECT_EQ(copy.pageSize(), pageSize);
        EXPECT_EQ(count(copy, "t"), 2);
    }
    // A file made without a page size gets kPageSize.
    EXPECT_EQ(Database::create(dir_.path() / "new.db", "secret").pageSize(), Database::kPageSize);
}

// The password applies from creation, even before any table exists.
TEST_F(DatabaseTest, EmptyNewFileAlreadyNeedsItsPassword) {
    Database::create(file(), "secret");
    EXPECT_THROW(Database::open(file(), "wrong"), DatabaseError);
    EXPECT_NO_THROW(Database::open(file(), "secret"));
}

// Creation with an empty password fails with SQLITE_MISUSE and leaves no file behind.
TEST_F(DatabaseTest, EmptyPasswordIsRefused) {
    try {
        Database::create(file(), "");
        FAIL() << "created a file without a password";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(primaryCode(error), SQLITE_MISUSE);
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// open never creates a file: a missing path fails with SQLITE_CANTOPEN and stays missing.
TEST_F(DatabaseTest, OpeningMissingFileFailsAndCreatesNothing) {
    try {
        Database::open(file(), "secret");
        FAIL() << "opened a missing file";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(primaryCode(error), SQLITE_CANTOPEN);
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// create on an existing path throws, and the file still opens with its first password and keeps
// its row.
TEST_F(DatabaseTest, CreateRefusesAnExistingFileAndLeavesIt) {
    {
        Database db = createWithTable();
        db.execute("INSERT INTO t (Nume) VALUES (?)", "original");
    }
    EXPECT_THROW(Database::create(file(), "other"), DatabaseError);
    Database db = Database::open(file(), "secret");
    EXPECT_EQ(count(db, "t"), 1);
}

// Neither the SQLite header, a stored value nor schema text may appear in the raw bytes.
TEST_F(DatabaseTest, FileIsEncryptedAndOwnerOnly) {
    {
        Database db = createWithTable();
        db.execute("INSERT INTO t (Nume) VALUES (?)", "VisibleMarkerText");
    }
    const std::string bytes = fileBytes(file());
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("VisibleMarkerText"), std::string::npos);
    EXPECT_EQ(bytes.find("CREATE TABLE"), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // 0600 means only the owner may read and write the file, with no execute bit and no access for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DatabaseTest, ConnectionUsesRollbackJournal) {
    createWithTable();
    Database db = Database::open(file(), "secret");
    auto query = db.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(query.step());
    // "delete" is the rollback journal mode; WAL mode would report "wal" here.
    EXPECT_EQ(query.text(0), "delete");
}

// The moved-to object keeps the open connection and its path, so it can still write and read.
TEST_F(DatabaseTest, MovedDatabaseKeepsTheConnection) {
    Database db = createWithTable();
    Database moved = std::move(db);
    moved.execute("INSERT INTO t (Nume) VALUES (?)", "x");
    EXPECT_EQ(count(moved, "t"), 1);
    EXPECT_EQ(moved.path(), file());
}

}  // namespace
}  // namespace quorint::test

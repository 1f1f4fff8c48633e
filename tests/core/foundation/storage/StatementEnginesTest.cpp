/*
 * Tests the behaviour the stores expect from a prepared statement, on both the file engine and the
 * server engine. These include binding and reading each value type, counting changes, reporting
 * conflicts, matching text case, casting text to integers, and schema queries. The fixture adds a
 * table t, with a unique index on Nume, to the company database that CompanyDatabase opens.
 * DroppedSessionTest applies only to the server engine: it ends its own session from a second
 * connection and checks both what happens to a save in progress and whether later statements
 * recover.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

// What the stores rely on from a statement, whichever engine runs it.
class StatementEnginesTest : public CompanyDatabase {
  protected:
    void SetUp() override {
        CompanyDatabase::SetUp();
        // If the base fixture skipped, for example because its engine is unavailable, there is no
        // database to add the table to.
        if (IsSkipped()) return;
        db_->executeScript(
            "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nume TEXT, Numar INTEGER, "
            "Da INTEGER, Date BLOB);"
            "CREATE UNIQUE INDEX idx_t_Nume ON t (Nume)");
    }
};

TEST_P(StatementEnginesTest, ValuesComeBackAsTheyWentIn) {
    // The length is passed explicitly, so the constructor keeps bytes that a C string would cut
    // off. The blob must come back with all six.
    const std::string bytes("\x00\x01\xff\x5cx7f", 6);
    db_->prepare("INSERT INTO t (Nume, Numar, Da, Date) VALUES (?, ?, ?, ?)")
        .bindAll("Ștefănești \"ab\" 'c'", std::int64_t{9007199254740993}, std::optional<bool>(true))
        .bindBlob(4, bytes)
        .run();
    EXPECT_EQ(db_->lastInsertRowId(), 1);
    db_->execute("INSERT INTO t (Nume) VALUES (?)", "second");
    EXPECT_EQ(db_->lastInsertRowId(), 2);

    // Comparing Numar with the same 64-bit value, bound again as a parameter, shows that a bound
    // integer and a stored one compare equal.
    auto query = db_->prepare("SELECT Nume, Numar, Da, Date, Numar = ? AS Egal FROM t ORDER BY ID");
    query.bind(1, std::int64_t{9007199254740993});
    ASSERT_TRUE(query.step());
    // Column lookup by name ignores case: both "nume" and "EGAL" are found.
    EXPECT_EQ(query.columnIndex("nume"), 0);
    EXPECT_EQ(query.columnIndex("EGAL"), 4);
    EXPECT_EQ(query.text(0), "Ștefănești \"ab\" 'c'");
    EXPECT_EQ(query.integer(1), 9007199254740993);
    EXPECT_EQ(query.yesNo(2), std::optional<bool>(true));
    EXPECT_EQ(query.blob(3), bytes);
    EXPECT_EQ(query.integer(4), 1);
    ASSERT_TRUE(query.step());
    // Only Nume was given for the second row. A NULL read through text, integer and yesNo comes
    // back as "", 0 and nullopt, so callers must use isNull to tell NULL apart from an empty or
    // zero value.
    EXPECT_TRUE(query.isNull(1));
    EXPECT_EQ(query.text(1), "");
    EXPECT_EQ(query.integer(1), 0);
    EXPECT_EQ(query.yesNo(2), std::nullopt);
    EXPECT_FALSE(query.step());
}

TEST_P(StatementEnginesTest, ChangesAndConflictsAreTold) {
    db_->execute("INSERT INTO t (Nume) VALUES (?)", "a");
    db_->execute("INSERT INTO t (Nume) VALUES (?)", "b");
    db_->execute("INSERT OR IGNORE INTO t (Nume) VALUES (?)", "a");
    // The duplicate "a" is ignored, so no rows change.
    EXPECT_EQ(db_->changes(), 0);
    db_->execute("UPDATE t SET Numar = 7");
    // Both existing rows are updated, so the count is 2.
    EXPECT_EQ(db_->changes(), 2);
    try {
        db_->execute("INSERT INTO t (Nume) VALUES (?)", "a");
        FAIL() << "a duplicate went in";
    } catch (const DatabaseError& error) {
        // The low byte of the code is SQLite's primary result code, so this check passes whichever
        // extended constraint code the engine reports.
        EXPECT_EQ(error.code() & 0xff, SQLITE_CONSTRAINT);
    }
    // A statement is prepared once and runs again with new values.
    auto insert = db_->prepare("INSERT INTO t (Nume) VALUES (?)");
    // bindAll is called again on the same statement before each run, so the prepared statement is
    // reused with new values.
    for (const char* name : {"c", "d"}) insert.bindAll(name).run();
    // The four rows are a, b, c and d. The rejected duplicate added nothing.
    EXPECT_EQ(rows("SELECT count(*) FROM t"), (std::vector<Rows::Row>{{"4"}}));
}

TEST_P(StatementEnginesTest, TextComparisonsIgnoreCaseWhereTheFileEngineDoes) {
    db_->execute("INSERT INTO t (Nume) VALUES (?)", "Factura");
    EXPECT_EQ(rows("SELECT count(*) FROM t WHERE Nume = 'FACTURA' COLLATE NOCASE"),
              (std::vector<Rows::Row>{{"1"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM t WHERE Nume LIKE 'fact%'"),
              (std::vector<Rows::Row>{{"1"}}));
    // Plain equality matches case exactly, so the same text in upper case is not found without
    // COLLATE NOCASE.
    EXPECT_EQ(rows("SELECT count(*) FROM t WHERE Nume = 'FACTURA'"),
              (std::vector<Rows::Row>{{"0"}}));
}

// A document number is text; the numbering reads its leading number through a cast, and the
// search the bytes of a text through another, each as the file engine reads them.
TEST_P(StatementEnginesTest, CastsReadTextsAsTheFileEngineDoes) {
    struct Case {
        const char* text;
        std::int64_t integer;
    };
    const Case cases[] = {
        {"12", 12},
        {"0012", 12},
        {"12/A", 12},
        {"3.5", 3},
        {"1e3", 1},
        {" \t-7x", -7},
        {"+5", 5},
        {"-0", 0},
        {"x", 0},
        {"", 0},
        {"- 5", 0},
        {"\xd9\xa1\xd9\xa2", 0},
        {"9223372036854775807", INT64_MAX},
        {"000000000000000000000000000042", 42},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", INT64_MIN},
    };
    // Both parameters are bound from each case. The second adds a backslash and "ă", which take 1
    // + 2 bytes in UTF-8, so the blob length is always the text's length plus 3.
    auto query = db_->prepare("SELECT CAST(? AS INTEGER), length(CAST(? AS BLOB))");
    for (const Case& c : cases) {
        // Resetting the statement lets it run again with the next case's values.
        query.reset();
        query.bindAll(c.text, std::string(c.text) + "\\ă");
        ASSERT_TRUE(query.step()) << c.text;
        EXPECT_EQ(query.integer(0), c.integer) << c.text;
        EXPECT_EQ(query.integer(1), static_cast<std::int64_t>(std::string(c.text).size()) + 3)
            << c.text;
    }
    // Past twenty digits the file engine's cast wraps around; the server's keeps to the range's
    // end, as DocumentNumber reads such a number.
    if (GetParam() == Database::Engine::Server) {
        EXPECT_EQ(rows("SELECT CAST('99999999999999999999' AS INTEGER), "
                       "CAST('-99999999999999999999' AS INTEGER)"),
                  (std::vector<Rows::Row>{{"9223372036854775807", "-9223372036854775808"}}));
    }
    // While the table is empty the query returns no rows, even though one of its columns is a
    // constant.
    EXPECT_EQ(rows("SELECT CAST(NULL AS INTEGER), CAST(Numar AS INTEGER) FROM t"),
              (std::vector<Rows::Row>{}));
    db_->execute("INSERT INTO t (Nume, Numar) VALUES ('a', 7)");
    EXPECT_EQ(rows("SELECT CAST(NULL AS INTEGER), CAST(Numar AS INTEGER) FROM t"),
              (std::vector<Rows::Row>{{std::nullopt, "7"}}));
    // The numbering's index reads every number a document may hold.
    for (const char* number : {"12/A", "3.5", "x", "99999999999999999999", ""}) {
        db_->execute(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument) VALUES "
            "('Factura', 'A', ?)",
            number);
    }
}

TEST_P(StatementEnginesTest, TheSchemaIsStampedAndItsTablesKnown) {
    EXPECT_GT(db_->schemaVersion(), 0);
    EXPECT_TRUE(db_->hasTable("tblDocumente"));
    // Table names are matched without regard to case.
    EXPECT_TRUE(db_->hasTable("TBLDOCUMENTE"));
    EXPECT_FALSE(db_->hasTable("tblNimic"));
}

// A session the server drops (restarted, the network gone): a save in hand is told and left
// whole or not at all; the next statement outside it finds a new session by itself.
class DroppedSessionTest : public CompanyDatabase {
  protected:
    void SetUp() override {
        CompanyDatabase::SetUp();
        // The base fixture is checked for a skip first, so a case it already skipped is not
        // skipped a second time.
        if (!IsSkipped() && GetParam() == Database::Engine::File) {
            GTEST_SKIP() << "a file has no session to drop";
        }
    }

    void dropSession(Database& other) {
        // This connection's server session id is read and then ended from the other connection.
        auto pid = db_->prepare("SELECT pg_backend_pid()");
        ASSERT_TRUE(pid.step());
        other.prepare("SELECT pg_terminate_backend(?)").bindAll(pid.integer(0)).run();
    }
};

TEST_P(DroppedSessionTest, ASaveInHandIsToldAndLeavesNothing) {
    Database other = connectAgain();
    db_->execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "before");
    try {
        Transaction save(*db_, Transaction::Mode::Immediate);
        db_->execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "half");
        dropSession(other);
        // The error may come from this statement or from the commit, whichever first meets the
        // dropped session. Either one ends the try block.
        db_->execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "rest");
        save.commit();
        FAIL() << "a save over a dropped session was taken as done";
    } catch (const DatabaseError& error) {
        // A dropped session is reported with SQLite's I/O error code, so callers deal with it the
        // same way on both engines.
        EXPECT_EQ(error.code() & 0xff, SQLITE_IOERR);
        EXPECT_TRUE(std::string(error.what()).starts_with("Legatura cu serverul")) << error.what();
    }
    // "before" was committed on its own before the save began. "half" is gone together with the
    // save that was lost.
    EXPECT_EQ(Rows::select(other, "SELECT ClientNume FROM tblDateClienti ORDER BY ID"),
              (std::vector<Rows::Row>{{"before"}}));
    // The next save goes through on a new session, under the write lock again.
    {
        Transaction save(*db_, Transaction::Mode::Immediate);
        db_->execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "after");
        save.commit();
    }
    EXPECT_EQ(Rows::select(other, "SELECT ClientNume FROM tblDateClienti ORDER BY ID"),
              (std::vector<Rows::Row>{{"before"}, {"after"}}));
}

TEST_P(DroppedSessionTest, AReadOutsideASaveIsReadAgainOnANewSession) {
    Database other = connectAgain();
    // The statement is prepared and run once on the old session, then reset, so the second step
    // reuses a statement from the ended session.
    auto count = db_->prepare("SELECT count(*) FROM tblDateClienti");
    ASSERT_TRUE(count.step());
    count.reset();
    dropSession(other);
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 0);
    // A count query always returns one row, so this only shows that a new statement also runs on
    // the new session.
    EXPECT_EQ(rows("SELECT count(*) FROM tblCoteTVA WHERE ValoareCotaTVA > 0").size(), 1u);
}

QUORINT_ON_BOTH_ENGINES(StatementEnginesTest);
QUORINT_ON_BOTH_ENGINES(DroppedSessionTest);

}  // namespace
}  // namespace quorint::test

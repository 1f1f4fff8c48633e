/*
 * Tests how Transaction objects nest on a single connection. The first one opened begins the real
 * transaction, and each one opened inside it acts as a savepoint. Committing an inner transaction
 * only hands its rows to the level above, and destroying any level without committing rolls back
 * that level and everything inside it. Every test adds rows to its own table t. names reads what
 * the connection itself sees, and committed reads through a second connection, so only what is
 * stored in the file counts there. Misuse, such as committing twice, committing an outer
 * transaction while an inner one is open, or committing an inner one whose outer has ended, throws
 * std::logic_error.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

class TransactionTest : public CompanyDatabase {
  protected:
    void SetUp() override {
        CompanyDatabase::SetUp();
        // If the base fixture skipped, there is no database to add the table to.
        if (IsSkipped()) return;
        db_->executeScript("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nume TEXT)");
    }

    void insert(const std::string& name) { db_->execute("INSERT INTO t (Nume) VALUES (?)", name); }

    // What a connection sees, in insertion order.
    static std::vector<std::string> names(Database& db) {
        std::vector<std::string> result;
        auto query = db.prepare("SELECT Nume FROM t ORDER BY ID");
        while (query.step()) result.push_back(query.text(0));
        return result;
    }

    // What is stored for everybody else.
    std::vector<std::string> committed() {
        // The second connection sees only committed rows, so this shows what is actually stored,
        // not what this connection sees inside its own transaction.
        Database other = connectAgain(100ms);
        return names(other);
    }
};

using Names = std::vector<std::string>;

// What an inner operation throws; nothing the storage layer throws is of this type.
struct InnerFailure {};

TEST_P(TransactionTest, InnerCommitIsUndoneByTheOuterRollback) {
    {
        Transaction outer(*db_);
        insert("outer");
        {
            Transaction inner(*db_);
            insert("inner");
            inner.commit();
        }
        // Inside the outer transaction the connection still sees the inner rows, and the outer
        // transaction is still open.
        EXPECT_EQ(names(*db_), (Names{"outer", "inner"}));
        EXPECT_TRUE(db_->inTransaction());
    }
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(names(*db_), Names{});
    EXPECT_EQ(committed(), Names{});
}

TEST_P(TransactionTest, FailedInnerPartRollsBackAloneAndTheOuterKeepsTheRest) {
    {
        Transaction outer(*db_);
        insert("before");
        try {
            Transaction inner(*db_);
            insert("inner");
            // Leaving the block destroys inner without a commit, which rolls back only "inner".
            // "before" is kept by the outer transaction.
            throw InnerFailure{};
        } catch (const InnerFailure&) {
        }
        insert("after");
        outer.commit();
    }
    EXPECT_EQ(committed(), (Names{"before", "after"}));
}

TEST_P(TransactionTest, InnerCommitReachesTheFileOnlyWithTheOuterCommit) {
    Transaction outer(*db_);
    {
        Transaction inner(*db_);
        insert("inner");
        inner.commit();
    }
    EXPECT_EQ(committed(), Names{});
    outer.commit();
    EXPECT_EQ(committed(), Names{"inner"});
}

TEST_P(TransactionTest, SequentialInnerTransactionsEachKeepOrDropTheirOwnRows) {
    {
        Transaction outer(*db_);
        for (int i = 0; i < 5; ++i) {
            // Immediate is allowed inside: it opens a savepoint like any inner transaction.
            Transaction inner(
                *db_, i % 2 == 0 ? Transaction::Mode::Deferred : Transaction::Mode::Immediate);
            insert(std::to_string(i));
            // Rows 1 and 4 are never committed, so their levels roll back on their own. Rows 0, 2
            // and 3 reach the file with the outer commit.
            if (i != 1 && i != 4) inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(committed(), (Names{"0", "2", "3"}));
    EXPECT_FALSE(db_->inTransaction());
}

TEST_P(TransactionTest, RolledBackMiddleLevelTakesItsCommittedInnerLevelWithIt) {
    {
        Transaction first(*db_);
        insert("first");
        {
            Transaction second(*db_);
            // second ends without a commit, so its rollback also removes "third", even though
            // third committed.
            insert("second");
            {
                Transaction third(*db_);
                insert("third");
                third.commit();
            }
        }
        {
            Transaction sibling(*db_);
            insert("sibling");
            sibling.commit();
        }
        first.commit();
    }
    EXPECT_EQ(committed(), (Names{"first", "sibling"}));
}

TEST_P(TransactionTest, AfterTheOuterEndsTheNextTransactionIsOuterAgain) {
    {
        Transaction outer(*db_);
        insert("a");
        outer.commit();
    }
    {
        // Immediate here begins a real transaction rather than a savepoint, which shows that the
        // nesting depth went back to zero after the outer commit.
        Transaction next(*db_, Transaction::Mode::Immediate);
        insert("b");
        next.commit();
    }
    EXPECT_EQ(committed(), (Names{"a", "b"}));
}

TEST_P(TransactionTest, InnerCommitKeepsTheOuterWriteLock) {
    Database second = connectAgain(100ms);
    Transaction outer(*db_, Transaction::Mode::Immediate);
    {
        Transaction inner(*db_, Transaction::Mode::Immediate);
        insert("inner");
        inner.commit();
    }
    try {
        // The outer transaction still holds the write lock, so the second connection fails with
        // SQLITE_BUSY. The outer is never committed and rolls back when the test ends.
        Transaction competing(second, Transaction::Mode::Immediate);
        FAIL() << "a second writer got the lock while the outer transaction was open";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code() & 0xff, SQLITE_BUSY);
    }
}

TEST_P(TransactionTest, OuterCannotCommitWhileAnInnerOneIsOpen) {
    {
        Transaction outer(*db_);
        insert("outer");
        Transaction inner(*db_);
        insert("inner, never committed");
        // A failed commit leaves the transaction open. Leaving the block then destroys inner
        // before outer, and both roll back.
        EXPECT_THROW(outer.commit(), std::logic_error);
        EXPECT_TRUE(db_->inTransaction());
    }
    EXPECT_EQ(committed(), Names{});
}

TEST_P(TransactionTest, CommittingTwiceIsAMistake) {
    Transaction outer(*db_);
    Transaction inner(*db_);
    inner.commit();
    EXPECT_THROW(inner.commit(), std::logic_error);
    outer.commit();
    EXPECT_THROW(outer.commit(), std::logic_error);
}

TEST_P(TransactionTest, InnerEndingAfterItsOuterLeavesTheConnectionUsable) {
    // std::optional lets the test end outer before inner, the reverse of ordinary scope order.
    std::optional<Transaction> outer(std::in_place, *db_);
    insert("outer");
    std::optional<Transaction> inner(std::in_place, *db_);
    insert("inner");
    outer.reset();
    EXPECT_FALSE(db_->inTransaction());
    // Its rows went with the outer rollback; committing them now would be a lie.
    EXPECT_THROW(inner->commit(), std::logic_error);
    inner.reset();
    EXPECT_EQ(names(*db_), Names{});

    Transaction next(*db_);
    insert("next");
    next.commit();
    EXPECT_EQ(committed(), Names{"next"});
}

QUORINT_ON_BOTH_ENGINES(TransactionTest);

}  // namespace
}  // namespace quorint::test

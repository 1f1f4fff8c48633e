#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CompanyDatabase.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

// A deferred transaction that has read nothing yet and writes while another user is writing:
// it waits for that user and then writes over what the user committed, as on a company file.
// Its first write must not be refused as a change to rows it never saw.
class WaitingWriterTest : public CompanyDatabase {
  protected:
    void SetUp() override {
        CompanyDatabase::SetUp();
        if (IsSkipped()) return;
        db_->executeScript("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nume TEXT)");
        db_->execute("INSERT INTO t (Nume) VALUES ('a')");
    }

    // Until a connection waits for the writers' lock: on a server its wait is seen from a
    // connection of its own; a file shows none, so a moment is given instead.
    void untilAnotherWaits() {
        if (GetParam() == Database::Engine::File) {
            std::this_thread::sleep_for(300ms);
            return;
        }
        Database watcher = connectAgain();
        for (int poll = 0; poll < 500; ++poll) {
            const auto waiting = Rows::select(
                watcher,
                "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted");
            if (waiting.at(0).at(0) == "1") return;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "nobody waited for the lock";
    }
};

TEST_P(WaitingWriterTest, AWriterThatReadNothingWaitsAndWritesOverTheCommittedRow) {
    struct Case {
        const char* name;
        // Savepoints opened inside the waiting transaction before its write.
        int savepoints;
    };
    for (const Case& c : {Case{"alone", 0}, Case{"in a savepoint", 1}, Case{"two deep", 2}}) {
        SCOPED_TRACE(c.name);
        db_->execute("UPDATE t SET Nume = 'a' WHERE ID = 1");
        Database other = connectAgain();
        std::optional<Transaction> writing(std::in_place, other, Transaction::Mode::Immediate);
        other.execute("UPDATE t SET Nume = Nume || 'b' WHERE ID = 1");

        std::string refused;
        std::thread waiter([&] {
            try {
                Transaction outer(*db_);
                std::vector<std::optional<Transaction>> inner(
                    static_cast<std::size_t>(c.savepoints));
                for (auto& savepoint : inner) savepoint.emplace(*db_);
                db_->execute("UPDATE t SET Nume = Nume || 'c' WHERE ID = 1");
                for (auto it = inner.rbegin(); it != inner.rend(); ++it) (*it)->commit();
                outer.commit();
            } catch (const DatabaseError& error) {
                refused = error.what();
            }
        });
        untilAnotherWaits();
        writing->commit();
        writing.reset();
        waiter.join();
        EXPECT_EQ(refused, "");
        const auto stored = Rows::select(other, "SELECT Nume FROM t WHERE ID = 1");
        EXPECT_EQ(stored, (std::vector<Rows::Row>{{"abc"}}));
    }
}

QUORINT_ON_BOTH_ENGINES(WaitingWriterTest);

}  // namespace
}  // namespace quorint::test

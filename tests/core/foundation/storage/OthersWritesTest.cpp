#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CompanyDatabase.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {
namespace {

using Tables = std::set<std::string>;

class OthersWritesTest : public CompanyDatabase {};

// A server tells a watching user which tables the others wrote, once they committed; a file
// tells nothing.
TEST_P(OthersWritesTest, CommittedWritesOfOthersAreToldOnce) {
    db_->watchOthersWrites();
    Database other = connectAgain();
    const bool server = GetParam() == Database::Engine::Server;
    {
        Transaction transaction(other);
        other.execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "Alfa SRL");
        EXPECT_EQ(db_->writtenByOthers(), Tables{}) << "told before the commit";
        other.execute("UPDATE tblDocumente SET Anulat = 0");
        transaction.commit();
    }
    // The notice may take a moment to arrive: asked again until it comes or clearly never will.
    Tables told;
    for (int i = 0; i < 200 && told.empty() && server; ++i) {
        told = db_->writtenByOthers();
        if (told.empty()) other.execute("SELECT pg_sleep(0.01)");
    }
    EXPECT_EQ(told, server ? (Tables{"tbldateclienti", "tbldocumente"}) : Tables{});
    EXPECT_EQ(db_->writtenByOthers(), Tables{}) << "told twice";

    {
        Transaction rolledBack(other);
        other.execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "Beta SRL");
    }
    db_->execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "Gama SRL");
    other.execute("SELECT 1");
    EXPECT_EQ(db_->writtenByOthers(), Tables{}) << "a rollback or one's own write told";
}

QUORINT_ON_BOTH_ENGINES(OthersWritesTest);

}  // namespace
}  // namespace quorint::test

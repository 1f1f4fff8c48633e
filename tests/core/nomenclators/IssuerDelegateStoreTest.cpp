/*
 * Checks the issuer and delegate stores on a freshly created company database: adding rows,
 * listing them, finding a row by name without regard to case, keeping one "activ" mark per group,
 * updating by ID and telling whether a row is already held. The fixture creates the database file
 * and opens it before each test runs.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Rows.h"
#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/DelegateStore.h"
#include "core/nomenclators/IssuerStore.h"

namespace quorint::test {
namespace {

class IssuerDelegateStoreTest : public ::testing::Test {
  protected:
    IssuerDelegateStoreTest() {
        // The file must exist before it can be opened with the same password, so creation comes
        // first and db_ is emplaced only afterwards.
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    // Declared before db_, so the database is destroyed first and the temporary directory outlives
    // it.
    TempDir dir_;
    std::optional<Database> db_;
};

// The issuer with an empty name is stored but left out of all(), which is why three adds give two
// rows. byName matches the whole name only, so "an" finds nothing. Of the equal names "Ana" and
// "ANA", the later row, ana2, is the one returned.
TEST_F(IssuerDelegateStoreTest, OneActiveIssuerAndTheLastOfEqualNamesMatches) {
    IssuerStore store(*db_);
    const auto ana = store.add({.EmitentNume = "Ana", .EmitentCNP = "1", .EmitentActiv = "activ"});
    store.add({.EmitentNume = ""});
    const auto ana2 = store.add({.EmitentNume = "ANA", .EmitentCNP = "2", .EmitentActiv = "activ"});
    EXPECT_EQ(store.all().size(), 2U);
    EXPECT_EQ(store.byName("ana")->ID, ana2);
    EXPECT_EQ(store.byName("an"), std::nullopt);

    // Moving the mark to ana clears it from ana2, so the table ends with a single "activ" row.
    // update on the missing ID 99 returns false and writes nothing.
    store.markActive(ana);
    EXPECT_TRUE(store.update(ana2, "Ana Maria", "3"));
    EXPECT_FALSE(store.update(99, "X", ""));
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT ID, EmitentNume, EmitentCNP, EmitentActiv "
                           "FROM tblDateEmitenti ORDER BY ID"),
              (std::vector<Rows::Row>{
                  {"1", "Ana", "1", "activ"}, {"2", "", "", ""}, {"3", "Ana Maria", "3", ""}}));
}

// Delegates are grouped by client. byName prefers the given client, and client 7 has no "pop", so
// the lookup falls back to pop2. The row inserted without a ClientID reads back as client 0.
TEST_F(IssuerDelegateStoreTest, DelegatesBelongToTheirClientAndTheActiveMarkStaysInside) {
    DelegateStore store(*db_);
    const auto pop1 = store.add({.ClientID = 1, .DelegatNume = "Pop", .DelegatActiv = "activ"});
    const auto dan1 = store.add({.ClientID = 1, .DelegatNume = "Dan"});
    const auto pop2 = store.add({.ClientID = 2, .DelegatNume = "POP", .DelegatActiv = "activ"});
    db_->executeScript(
        "INSERT INTO tblDateDelegati (DelegatNume, DelegatActiv) VALUES ('Ilie', 'activ')");

    EXPECT_EQ(store.ofClient(1).size(), 2U);
    EXPECT_EQ(store.byName("pop", 1)->ID, pop1);
    EXPECT_EQ(store.byName("pop", 2)->ID, pop2);
    EXPECT_EQ(store.byName("pop", 7)->ID, pop2);
    EXPECT_EQ(store.byName("ilie", 0)->ClientID, 0);

    // markActive clears only within the delegate's own group: marking Dan clears Pop of client 1
    // but not POP of client 2. The clientless Vasile shares a group with Ilie, whose mark is
    // cleared.
    store.markActive(dan1);
    const auto orphan = store.add({.DelegatNume = "Vasile"});
    store.markActive(orphan);
    EXPECT_EQ(Rows::select(*db_, "SELECT ID, DelegatActiv FROM tblDateDelegati ORDER BY ID"),
              (std::vector<Rows::Row>{
                  {"1", ""}, {"2", "activ"}, {"3", "activ"}, {"4", ""}, {"5", "activ"}}));
    // The name is compared without case, while a different DelegatCI makes the row not held.
    EXPECT_TRUE(store.holds({.DelegatNume = "dan", .DelegatCI = "", .DelegatAuto = ""}));
    EXPECT_FALSE(store.holds({.DelegatNume = "dan", .DelegatCI = "X"}));
}

}  // namespace
}  // namespace quorint::test

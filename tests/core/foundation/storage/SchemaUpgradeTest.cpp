/*
 * Tests that SchemaUpgrade::bringUpToDate brings a company file made by an older program or build
 * to the current version and schema. The fixture first creates a fresh company file, new.db, and
 * keeps its schema as the target. makeOlder then creates RO1.db the same way and ages it by
 * dropping every index and stamping an older user_version. Each test upgrades that file and
 * compares the result with the target, or checks that a file at or past the current version is
 * left alone. A failed upgrade, or one inside a caller's transaction that is rolled back, must
 * leave the file unchanged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

// Every table and index with its statement, in a fixed order.
std::vector<std::string> schemaOf(Database& db) {
    // Every table and index becomes one text line holding its type, name, table and statement, so
    // two files compare with a single vector equality.
    std::vector<std::string> schema;
    // Indexes that SQLite makes for constraints have a NULL sql column, so ifnull keeps the
    // concatenation from turning the whole line NULL. Ordering by type and name means the order in
    // which an upgrade created things does not matter.
    auto query = db.prepare(
        "SELECT type || ' ' || name || ' ' || tbl_name || ': ' || ifnull(sql, '') "
        "FROM sqlite_master ORDER BY type, name");
    while (query.step()) schema.push_back(query.text(0));
    return schema;
}

int indexCount(Database& db) {
    // Automatic constraint indexes count here too, because they are also stored with type 'index'.
    auto query = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'index'");
    query.step();
    return static_cast<int>(query.integer(0));
}

struct OlderFile {
    const char* name;
    // Files of the first builds have the indexes but no version; the older program's have
    // neither.
    bool hasIndexes;
    // The number written into user_version; a negative value stands for a version nobody knows.
    int version;
};

// gtest calls this to print a parameter, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const OlderFile& c, std::ostream* out) { *out << c.name; }

class SchemaUpgradeTest : public ::testing::TestWithParam<OlderFile> {
  protected:
    SchemaUpgradeTest() {
        // The reference file is built with the same arguments makeOlder uses, so the only
        // differences left are the ones makeOlder introduces.
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "new.db", "pw", "Firma", "RO1", {});
        Database fresh = Database::open(dir_.path() / "new.db", "pw");
        newSchema_ = schemaOf(fresh);
    }

    // A company file as an older build or program left it.
    Database makeOlder(bool hasIndexes, int version) {
        // Always the same path, so any test that makes several files in one run deletes the
        // previous one first.
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO1", {});
        Database db = Database::open(file(), "pw");
        if (!hasIndexes) {
            // The names are gathered before the first drop, so sqlite_master is not being changed
            // while the query is still reading it.
            std::vector<std::string> names;
            auto query = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index'");
            while (query.step()) names.push_back(query.text(0));
            for (const std::string& name : names) db.executeScript("DROP INDEX " + name);
        }
        // The version is set last, so the dropped indexes do not disturb it.
        db.executeScript("PRAGMA user_version = " + std::to_string(version));
        return db;
    }

    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    TempDir dir_;
    std::vector<std::string> newSchema_;
};

TEST_P(SchemaUpgradeTest, OlderFileGetsWhatANewOneHasAndTheVersion) {
    Database db = makeOlder(GetParam().hasIndexes, GetParam().version);

    // All three parameter cases expect Upgraded, the negative version included: a version below
    // the current one is treated as an older file.
    EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Upgraded);

    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::kCurrentVersion);
    EXPECT_EQ(schemaOf(db), newSchema_);
}

TEST_P(SchemaUpgradeTest, SecondRunWritesNothing) {
    Database db = makeOlder(GetParam().hasIndexes, GetParam().version);
    SchemaUpgrade::bringUpToDate(db);
    // totalChanges is a running count of rows the connection has written. If it has not moved
    // after the second run, that run wrote nothing.
    const long long before = db.totalChanges();
    const auto schema = schemaOf(db);

    EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Current);

    EXPECT_EQ(db.totalChanges(), before);
    EXPECT_EQ(schemaOf(db), schema);
    // After the second run the upgrade must not have left a transaction open.
    EXPECT_FALSE(db.inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Files, SchemaUpgradeTest,
                         ::testing::Values(OlderFile{"OlderProgram", false, 0},
                                           OlderFile{"FirstBuilds", true, 0},
                                           OlderFile{"UnknownNegativeVersion", false, -3}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SchemaUpgradeTest, NewFileIsCurrent) {
    Database db = Database::open(dir_.path() / "new.db", "pw");
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::kCurrentVersion);
    EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Current);
    // A fresh file already has its indexes, so Current means nothing was skipped that ought to
    // exist.
    EXPECT_GT(indexCount(db), 0);
}

TEST_F(SchemaUpgradeTest, VersionOneFileGetsTheNumberingIndexOnly) {
    Database db = makeOlder(true, 1);
    // Only this one index is removed from a version 1 file, so the count rising by exactly one
    // shows the upgrade adds it and nothing else.
    db.executeScript("DROP INDEX idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_value");
    const int before = indexCount(db);

    EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Upgraded);

    EXPECT_EQ(indexCount(db), before + 1);
    EXPECT_EQ(schemaOf(db), newSchema_);
}

TEST_F(SchemaUpgradeTest, VersionTwoFileGainsTheRatesOf2025AndKeepsTheUsersRates) {
    struct Case {
        const char* name;
        const char* rates;
        std::vector<std::string> after;
    } const cases[] = {
        {"built-in rates of the older program",
         "('Normala', 19, 'x'), ('Redusa', 9, 'x'), ('Carti', 5, '')",
         {"Normala 19 x", "Redusa 9 x", "Carti 5 ", "Normala 21 x", "Redusa 11 x"}},
        {"the user added 21 % already",
         "('normala', 21, ''), ('Redusa', 9, 'x')",
         {"normala 21 ", "Redusa 9 x", "Redusa 11 x"}},
        {"configuration never closed", "", {"Normala 21 x", "Redusa 11 x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh file, not one the previous case has already upgraded.
        std::filesystem::remove(file());
        Database db = makeOlder(true, 2);
        // The rates the creation step wrote are removed, so each case starts from exactly the rows
        // it lists.
        db.executeScript("DELETE FROM tblCoteTVA");
        // An empty list means no rows at all. It is skipped because INSERT ... VALUES with nothing
        // after it is not valid SQL.
        if (*c.rates != '\0') {
            db.executeScript(std::string("INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, "
                                         "CotaTVADefault) VALUES ") +
                             c.rates);
        }
        EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Upgraded);
        std::vector<std::string> rates;
        auto query = db.prepare(
            "SELECT DenumireCotaTVA || ' ' || ValoareCotaTVA || ' ' || CotaTVADefault "
            "FROM tblCoteTVA ORDER BY ID");
        while (query.step()) rates.push_back(query.text(0));
        // Rows are compared in ID order, so old rows come first and the added 21 and 11 rows
        // follow in that order.
        EXPECT_EQ(rates, c.after);
    }
}

// Companies made before the number patterns were set at creation wrote "495.5" and "4.955"
// until the user chose patterns by hand: the upgrade gives them the two decimals a new company
// has, and keeps what the user chose.
TEST_F(SchemaUpgradeTest, EmptyNumberPatternsBecomeTwoDecimals) {
    using Stored = std::optional<std::string>;
    struct Case {
        const char* name;
        Stored values;
        Stored quantities;
        const char* valuesAfter;
        const char* quantitiesAfter;
    };
    const Case cases[] = {
        {"never set", std::nullopt, std::nullopt, "0.00", "0.00"},
        {"empty", "", "", "0.00", "0.00"},
        {"blanks", "  ", " ", "0.00", "0.00"},
        {"chosen by the user", "0.000", "0", "0.000", "0"},
        {"values chosen, quantities never set", "0.0000", std::nullopt, "0.0000", "0.00"},
        {"quantities chosen, values empty", "", "0.000", "0.00", "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        // Version 8 is a version below the current one that still needs this step.
        Database db = makeOlder(true, 8);
        auto store = db.prepare(
            "UPDATE tblSetari SET FormatareZecimale_Valori = ?, FormatareZecimale_Cantitate = ?");
        int index = 0;
        // Parameter 1 is the values pattern and parameter 2 the quantities pattern. A missing
        // optional is bound as SQL NULL, so "never set" differs from "empty".
        for (const Stored& pattern : {c.values, c.quantities}) {
            ++index;
            if (pattern) {
                store.bind(index, *pattern);
            } else {
                store.bindNull(index);
            }
        }
        store.run();

        EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Upgraded);

        auto patterns = db.prepare(
            "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate FROM tblSetari");
        ASSERT_TRUE(patterns.step());
        EXPECT_EQ(patterns.text(0), c.valuesAfter);
        EXPECT_EQ(patterns.text(1), c.quantitiesAfter);
    }
}

// Version 13 keeps each client's last payment reminder in a table of its own; a version 12 file
// gains it, empty, and keeps its rows.
TEST_F(SchemaUpgradeTest, VersionTwelveFileGainsTheReminderTableOnly) {
    // The file starts at version 12 with everything else current, so this step is the only one
    // that runs.
    Database db = makeOlder(true, 12);
    db.executeScript("DROP INDEX idx_qxMementoPlata_CheieClient; DROP TABLE qxMementoPlata");
    // This row is here to show that the upgrade keeps existing data and does not rebuild tables.
    db.execute("INSERT INTO tblDocumente (TipDocument, NumarDocument) VALUES ('Factura', '1')");

    EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Upgraded);

    EXPECT_EQ(schemaOf(db), newSchema_);
    auto reminders = db.prepare("SELECT count(*) FROM qxMementoPlata");
    ASSERT_TRUE(reminders.step());
    EXPECT_EQ(reminders.integer(0), 0);
    auto documents = db.prepare("SELECT count(*) FROM tblDocumente");
    ASSERT_TRUE(documents.step());
    EXPECT_EQ(documents.integer(0), 1);
    // One row per client key.
    db.execute(
        "INSERT INTO qxMementoPlata (CheieClient, ClientNume, DataMemento) VALUES "
        "('alfa srl', 'Alfa SRL', '2026-12-01 00:00:00')");
    // A second row with the same CheieClient but a different ClientNume must fail, so the upgrade
    // really did create the unique index on the client key.
    EXPECT_THROW(db.execute("INSERT INTO qxMementoPlata (CheieClient, ClientNume, DataMemento) "
                            "VALUES ('alfa srl', 'ALFA SRL', '2026-12-02 00:00:00')"),
                 DatabaseError);
}

TEST_F(SchemaUpgradeTest, NewerFileIsLeftAsItIs) {
    // One version past what this build knows.
    const int newer = SchemaUpgrade::kCurrentVersion + 1;
    // The file is made without indexes, so a zero count afterwards shows the upgrade added none.
    Database db = makeOlder(false, newer);
    // A table this build does not know, standing for what a newer program added. It must survive
    // untouched.
    db.executeScript("CREATE TABLE qxLater (ID INTEGER PRIMARY KEY, Valoare TEXT)");
    const auto schema = schemaOf(db);

    EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Newer);

    EXPECT_EQ(SchemaUpgrade::version(db), newer);
    EXPECT_EQ(schemaOf(db), schema);
    EXPECT_EQ(indexCount(db), 0);
}

TEST_F(SchemaUpgradeTest, FailedStepLeavesTheFileAsItWas) {
    Database db = makeOlder(false, 0);
    // A file made elsewhere that lacks a table an index is made on.
    db.executeScript("DROP TABLE tblIncasaridefalcate");
    const auto schema = schemaOf(db);

    EXPECT_THROW(SchemaUpgrade::bringUpToDate(db), DatabaseError);

    // Version and schema are both unchanged, so the steps and the version stamp are written
    // together in one transaction that was rolled back as a whole.
    EXPECT_EQ(SchemaUpgrade::version(db), 0);
    EXPECT_EQ(schemaOf(db), schema);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(SchemaUpgradeTest, UpgradeInsideACallersTransactionGoesWithIt) {
    Database db = makeOlder(false, 0);
    {
        // The caller's transaction is never committed, so its destructor rolls back.
        Transaction caller(db);
        EXPECT_EQ(SchemaUpgrade::bringUpToDate(db), SchemaUpgrade::Outcome::Upgraded);
        // Inside the caller's transaction the upgrade can already be seen.
        EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::kCurrentVersion);
    }
    // After the rollback the upgrade is gone too, because it ran as part of the caller's
    // transaction and not in one of its own.
    EXPECT_EQ(SchemaUpgrade::version(db), 0);
    EXPECT_EQ(indexCount(db), 0);
}

}  // namespace
}  // namespace quorint::test

/*
 * Tests GenSql, which opens an encrypted database file into a numbered slot and reads one value,
 * found by column, table and ID, through that slot. The fixture writes two supplier rows: a name
 * padded with spaces beside a NULL code, and a plain one. Reads are checked for trimming, NULL as
 * an empty text, a missing row as nullopt, count expressions and names refused with
 * invalid_argument. Opens are checked for which failures are told through the prompter and for
 * slot numbering: slots start at 1, the lowest free one is reused, and -1 means none is free.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/GenSql.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

class GenSqlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file is created with password "pw". The tests later open it with "PW" and expect
        // that to fail, so the password is matched case for case.
        Database db = Database::create(file(), "pw");
        db.executeScript(
            "CREATE TABLE tblDateFurnizor (ID INTEGER PRIMARY KEY, FurnizorNume TEXT, "
            "FurnizorCodFiscal TEXT)");
        // The spaces around the name make the trimming of read visible. nullptr binds NULL for the
        // code, which read gives back as "".
        db.execute("INSERT INTO tblDateFurnizor VALUES (1, ?, ?)", "  Firma SRL  ", nullptr);
        db.execute("INSERT INTO tblDateFurnizor VALUES (2, ?, ?)", "Alta", "RO2");
    }

    // The file name holds a space, so the path reaches open and the message texts with it
    // unchanged.
    std::filesystem::path file() const { return dir_.path() / "old data.db"; }

    TempDir dir_;
    // The prompter keeps every message shown, so shown() tells whether the user was told anything
    // at all.
    ScriptedPrompter prompter_;
};

TEST_F(GenSqlTest, ReadsTheValueOfTheRowTrimmed) {
    GenSql gen(prompter_);
    const int slot = gen.open(file(), "pw");
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(gen.read(slot, "FurnizorNume", "tblDateFurnizor", 1), "Firma SRL");
    EXPECT_EQ(gen.read(slot, "FurnizorCodFiscal", "tblDateFurnizor", 1), "");
    EXPECT_EQ(gen.read(slot, "FurnizorNume", "tblDateFurnizor", 2), "Alta");
    EXPECT_EQ(gen.read(slot, "FurnizorCodFiscal", "tblDateFurnizor", 2), "RO2");
    // IDs 9 and -1 match no row: nullopt keeps an absent row apart from a NULL value, which reads
    // as "".
    EXPECT_EQ(gen.read(slot, "FurnizorNume", "tblDateFurnizor", 9), std::nullopt);
    EXPECT_EQ(gen.read(slot, "FurnizorNume", "tblDateFurnizor", -1), std::nullopt);
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(GenSqlTest, CountExpressionGoesWithoutBackticks) {
    GenSql gen(prompter_);
    const int slot = gen.open(file(), "pw");
    // An aggregate always returns one row, so a missing ID reads "0", not nullopt. COUNT(column)
    // skips NULLs: row 1 with its NULL code gives 0 and row 2 with "RO2" gives 1.
    EXPECT_EQ(gen.read(slot, "count(*)", "tblDateFurnizor", 2), "1");
    EXPECT_EQ(gen.read(slot, "count(*)", "tblDateFurnizor", 9), "0");
    EXPECT_EQ(gen.read(slot, "COUNT(FurnizorCodFiscal)", "tblDateFurnizor", 1), "0");
    EXPECT_EQ(gen.read(slot, "COUNT(FurnizorCodFiscal)", "tblDateFurnizor", 2), "1");
}

TEST_F(GenSqlTest, NamesThatAreNotIdentifiersAreRefused) {
    GenSql gen(prompter_);
    const int slot = gen.open(file(), "pw");
    // Each pair holds a column or table that is neither a plain identifier nor a single count: a
    // backtick break-out, a space, an empty name, a trailing comment, a second statement and
    // arithmetic.
    const std::pair<const char*, const char*> refused[] = {
        {"FurnizorNume`, `ID", "tblDateFurnizor"},
        {"Furnizor Nume", "tblDateFurnizor"},
        {"", "tblDateFurnizor"},
        {"count(*) FROM sqlite_master --", "tblDateFurnizor"},
        {"count(ID); DROP TABLE tblDateFurnizor", "tblDateFurnizor"},
        {"x + count(ID)", "tblDateFurnizor"},
        {"FurnizorNume", "tblDateFurnizor` --"},
        {"FurnizorNume", ""},
    };
    for (const auto& [column, table] : refused) {
        EXPECT_THROW(gen.read(slot, column, table, 1), std::invalid_argument)
            << column << " / " << table;
    }
    // The refusals leave the slot usable.
    EXPECT_EQ(gen.read(slot, "count(*)", "tblDateFurnizor", 1), "1");
}

TEST_F(GenSqlTest, WrongPasswordIsTold) {
    GenSql gen(prompter_);
    // "PW" fails with -1 and exactly one Error message that names the file.
    EXPECT_EQ(gen.open(file(), "PW"), -1);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter_.shown()[0].title, "Database open error");
    EXPECT_EQ(prompter_.shown()[0].text, "Database password for \"" + file().string() +
                                             "\" does not match and it can not be oppened.");
    // The failed open took no slot, so the good one still gets 1.
    EXPECT_EQ(gen.open(file(), "pw"), 1);
}

TEST_F(GenSqlTest, FileHeldByAnotherProgramIsTold) {
    Database other = Database::open(file(), "pw");
    // The exclusive transaction holds the file until the ROLLBACK below, so the open inside it
    // fails.
    other.executeScript("BEGIN EXCLUSIVE");

    // A short wait keeps the test quick; the program waits the default busy timeout.
    GenSql gen(prompter_, 200ms);
    EXPECT_EQ(gen.open(file(), "pw"), -1);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].title, "Database open error");
    EXPECT_EQ(prompter_.shown()[0].text,
              "The database \"" + file().string() +
                  "\" is oppened exclusively in another program. Please close that program and "
                  "try again.");
    other.executeScript("ROLLBACK");
    // Once the lock is released, slot 1 is still free.
    EXPECT_EQ(gen.open(file(), "pw"), 1);
}

TEST_F(GenSqlTest, OtherFailuresAreSilent) {
    GenSql gen(prompter_);
    // A missing file gives -1 with no message, and the file is not created by the attempt.
    EXPECT_EQ(gen.open(dir_.path() / "missing.db", "pw"), -1);
    EXPECT_TRUE(prompter_.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "missing.db"));
}

TEST_F(GenSqlTest, ClosedSlotsAreReused) {
    GenSql gen(prompter_);
    EXPECT_EQ(gen.open(file(), "pw"), 1);
    // Opening the same file again takes a new slot each time.
    EXPECT_EQ(gen.open(file(), "pw"), 2);
    EXPECT_EQ(gen.open(file(), "pw"), 3);
    // Closing slot 2 makes reads on it throw out_of_range. The next open takes 2, the lowest free
    // slot, not 4.
    gen.close(2);
    EXPECT_THROW(gen.read(2, "FurnizorNume", "tblDateFurnizor", 1), std::out_of_range);
    EXPECT_EQ(gen.open(file(), "pw"), 2);
    EXPECT_EQ(gen.read(2, "FurnizorNume", "tblDateFurnizor", 2), "Alta");
    EXPECT_EQ(gen.read(3, "FurnizorNume", "tblDateFurnizor", 2), "Alta");
    // Slot 0 is never valid: numbering starts at 1.
    EXPECT_THROW(gen.read(0, "FurnizorNume", "tblDateFurnizor", 2), std::out_of_range);
}

TEST(GenSqlSlots, NoFreeSlotGivesMinusOne) {
    TempDir dir;
    // A raw key skips the key derivation, so filling every slot stays quick.
    const std::string rawKey =
        "x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'";
    const auto file = dir.path() / "raw.db";
    Database::create(file, rawKey).executeScript("CREATE TABLE t (a TEXT)");
    ScriptedPrompter prompter;
    GenSql gen(prompter);
    // The opens fill slots 1 through kSlots in order, and the next open finds none free.
    for (int expected = 1; expected <= GenSql::kSlots; ++expected) {
        ASSERT_EQ(gen.open(file, rawKey), expected);
    }
    EXPECT_EQ(gen.open(file, rawKey), -1);
    // Closing slot 200 leaves it the only free slot, so the next open must return exactly 200,
    // again with no message.
    gen.close(200);
    EXPECT_EQ(gen.open(file, rawKey), 200);
    EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace quorint::test

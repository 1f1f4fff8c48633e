#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/foundation/registry/CompanyRekey.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

using Step = CompanyRekey::Step;

constexpr const char* kProgramKey = "86341725";

// Some thousands of rows, so that the copy takes several steps of pages of either size.
void fill(Database& db) {
    Transaction transaction(db);
    db.executeScript("CREATE TABLE qxMark (Text TEXT)");
    for (int i = 0; i < 3000; ++i) {
        db.execute("INSERT INTO qxMark (Text) VALUES (?)",
                   "rand " + std::to_string(i) + std::string(100, '.'));
    }
    transaction.commit();
}

// The rows of the file when `key` opens it and it holds the company; nullopt when it does not
// open with that key.
std::optional<long long> rowsWith(const std::filesystem::path& file, const std::string& key) {
    try {
        Database db = Database::open(file, key);
        if (!CompanySchema::holdsCompany(db)) return std::nullopt;
        auto query = db.prepare("SELECT COUNT(*) FROM qxMark");
        if (!query.step()) return std::nullopt;
        return query.integer(0);
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

class CompanyRekeyTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    void makeCompany(const std::string& key) {
        std::filesystem::remove(file());
        CompanySchema::Creaza_Baza_Date_Firma(file(), key, "Firma", "RO1", {});
        Database db = Database::open(file(), key);
        fill(db);
    }

    // The company as made for `key`, made once and copied for each case.
    void companyWith(const std::string& key) {
        const std::filesystem::path made = dir_.path() / ("made-" + std::to_string(made_.size()));
        auto found = made_.find(key);
        if (found == made_.end()) {
            makeCompany(key);
            std::filesystem::copy_file(file(), made);
            found = made_.emplace(key, made).first;
        }
        std::filesystem::remove(file());
        std::filesystem::copy_file(found->second, file());
    }

    // Re-keys in a child process that kills itself with SIGKILL when the re-key reaches
    // `stop` (the `nth` time, for a step that repeats); true when it died there.
    bool killedAt(const std::string& oldKey, const std::string& newKey, Step stop, int nth = 1) {
        const pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            int seen = 0;
            try {
                Database db = Database::open(file(), oldKey);
                CompanyRekey::rekey(db, file(), oldKey, newKey, [&](Step step) {
                    if (step == stop && ++seen == nth) ::raise(SIGKILL);
                });
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    TempDir dir_;
    std::map<std::string, std::filesystem::path> made_;
};

// Set, changed or removed, a kill at any point of the re-key leaves the file opening with the
// old key or the new one, whole, and never with neither.
TEST_F(CompanyRekeyTest, AKillAtAnyStepLeavesTheOldKeyOrTheNewOne) {
    struct Change {
        const char* name;
        const char* oldKey;
        const char* newKey;
    };
    const Change changes[] = {
        {"set", kProgramKey, "Parola proprie 1"},
        {"change", "Parola proprie 1", "Parola proprie 2"},
        {"remove", "Parola proprie 2", kProgramKey},
    };
    struct Stop {
        const char* name;
        Step step;
        int nth;
        bool newKeyAfter;
    };
    const Stop stops[] = {
        {"locked", Step::Locked, 1, false},       {"first pages copied", Step::Copying, 1, false},
        {"half copied", Step::Copying, 4, false}, {"copy whole", Step::Copied, 1, false},
        {"renamed", Step::Replaced, 1, true},
    };
    for (const Change& change : changes) {
        for (const Stop& stop : stops) {
            SCOPED_TRACE(std::string(change.name) + ", killed when " + stop.name);
            companyWith(change.oldKey);
            const auto before = rowsWith(file(), change.oldKey);
            ASSERT_EQ(before, 3000);

            ASSERT_TRUE(killedAt(change.oldKey, change.newKey, stop.step, stop.nth));

            const auto withOld = rowsWith(file(), change.oldKey);
            const auto withNew = rowsWith(file(), change.newKey);
            EXPECT_EQ(withOld.has_value(), !stop.newKeyAfter);
            EXPECT_EQ(withNew.has_value(), stop.newKeyAfter);
            EXPECT_EQ(stop.newKeyAfter ? withNew : withOld, before);

            // What a killed re-key left beside the file is no obstacle to the next one.
            const std::string& keyNow = stop.newKeyAfter ? change.newKey : change.oldKey;
            {
                Database db = Database::open(file(), keyNow);
                CompanyRekey::rekey(db, file(), keyNow, "dupa");
            }
            EXPECT_EQ(rowsWith(file(), "dupa"), before);
            EXPECT_FALSE(std::filesystem::exists(CompanyRekey::temporary(file())));
        }
    }
}

// The page size of the file, as a connection finds it; 0 when the key does not open it.
int pageSizeOf(const std::filesystem::path& file, const std::string& key) {
    try {
        return Database::open(file, key).pageSize();
    } catch (const DatabaseError&) {
        return 0;
    }
}

// A company file as builds before 4 KB pages made it, with a trigger and a version.
void makeOlder(const std::filesystem::path& file, const std::string& key) {
    const std::filesystem::path made = file.string() + ".made";
    CompanySchema::Creaza_Baza_Date_Firma(made, key, "Firma", "RO1", {});
    {
        Database db = Database::open(made, key);
        fill(db);
        db.executeScript(
            "CREATE TRIGGER qxMarkTrigger AFTER INSERT ON qxMark BEGIN SELECT 1; END;"
            "PRAGMA user_version = 12");
        db.exportInto(file, key, Database::kOlderPageSize);
    }
    std::filesystem::remove(made);
}

// A file laid out in larger pages keeps every table, row, index, trigger and its version.
TEST_F(CompanyRekeyTest, RepagingKeepsEverythingButThePageSize) {
    makeOlder(file(), kProgramKey);
    const auto schema = [](Database& db) {
        std::vector<std::string> entries;
        auto query = db.prepare(
            "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master "
            "ORDER BY type, name");
        while (query.step()) entries.push_back(query.text(0));
        return entries;
    };
    std::vector<std::string> before;
    {
        Database db = Database::open(file(), kProgramKey);
        ASSERT_EQ(db.pageSize(), Database::kOlderPageSize);
        before = schema(db);
        CompanyRekey::repage(db, file(), kProgramKey);
    }
    Database db = Database::open(file(), kProgramKey);
    EXPECT_EQ(db.pageSize(), Database::kPageSize);
    EXPECT_EQ(schema(db), before);
    EXPECT_EQ(rowsWith(file(), kProgramKey), 3000);
    auto version = db.prepare("PRAGMA user_version");
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.integer(0), 12);
    EXPECT_FALSE(std::filesystem::exists(CompanyRekey::temporary(file())));
}

// A kill at any point of the repaging leaves the file opening, whole, in the old pages until
// the rename and in the new ones after it; the next repaging goes through.
TEST_F(CompanyRekeyTest, AKillAtAnyStepOfTheRepagingLeavesTheFileWhole) {
    struct Stop {
        const char* name;
        Step step;
        bool newPagesAfter;
    };
    for (const Stop& stop :
         {Stop{"locked", Step::Locked, false}, Stop{"copying", Step::Copying, false},
          Stop{"copy whole", Step::Copied, false}, Stop{"renamed", Step::Replaced, true}}) {
        SCOPED_TRACE(std::string("killed when ") + stop.name);
        std::filesystem::remove(file());
        makeOlder(file(), kProgramKey);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                Database db = Database::open(file(), kProgramKey);
                CompanyRekey::repage(db, file(), kProgramKey, [&](Step step) {
                    if (step == stop.step) ::raise(SIGKILL);
                });
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        EXPECT_EQ(pageSizeOf(file(), kProgramKey),
                  stop.newPagesAfter ? Database::kPageSize : Database::kOlderPageSize);
        EXPECT_EQ(rowsWith(file(), kProgramKey), 3000);
        {
            Database db = Database::open(file(), kProgramKey);
            CompanyRekey::repage(db, file(), kProgramKey);
        }
        EXPECT_EQ(pageSizeOf(file(), kProgramKey), Database::kPageSize);
        EXPECT_EQ(rowsWith(file(), kProgramKey), 3000);
        EXPECT_FALSE(std::filesystem::exists(CompanyRekey::temporary(file())));
    }
}

// A password set, changed or removed on a file of either page size keeps its pages: the copy
// is made page by page.
TEST_F(CompanyRekeyTest, RekeyingKeepsEitherPageSize) {
    for (const int pageSize : {Database::kOlderPageSize, Database::kPageSize}) {
        SCOPED_TRACE(pageSize);
        std::filesystem::remove(file());
        makeOlder(file(), kProgramKey);
        if (pageSize == Database::kPageSize) {
            Database db = Database::open(file(), kProgramKey);
            CompanyRekey::repage(db, file(), kProgramKey);
        }
        {
            Database db = Database::open(file(), kProgramKey);
            CompanyRekey::rekey(db, file(), kProgramKey, "Parola proprie");
        }
        EXPECT_EQ(pageSizeOf(file(), "Parola proprie"), pageSize);
        EXPECT_EQ(rowsWith(file(), "Parola proprie"), 3000);
    }
}

TEST_F(CompanyRekeyTest, ACopyThatCannotBeMadeLeavesTheFileAsItWas) {
    makeCompany(kProgramKey);
    Database db = Database::open(file(), kProgramKey);
    // The copy's name is taken by a folder the re-key cannot remove.
    std::filesystem::create_directories(CompanyRekey::temporary(file()) / "ocupat");
    EXPECT_THROW(CompanyRekey::rekey(db, file(), kProgramKey, "noua"), std::runtime_error);
    EXPECT_EQ(rowsWith(file(), kProgramKey), 3000);
    EXPECT_FALSE(rowsWith(file(), "noua"));
    EXPECT_THROW(CompanyRekey::rekey(db, file(), kProgramKey, ""), DatabaseError);
    EXPECT_THROW(CompanyRekey::repage(db, file(), kProgramKey), std::runtime_error);
    EXPECT_EQ(rowsWith(file(), kProgramKey), 3000);
}

}  // namespace
}  // namespace quorint::test

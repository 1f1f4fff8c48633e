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
#include "core/foundation/storage/DatabaseError.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {
namespace {

using Step = CompanyRekey::Step;

constexpr const char* kProgramKey = "86341725";

// Some thousands of rows, so that the copy takes several steps.
void fill(Database& db) {
    Transaction transaction(db);
    db.executeScript("CREATE TABLE qxMark (Text TEXT)");
    for (int i = 0; i < 3000; ++i) {
        db.execute("INSERT INTO qxMark (Text) VALUES (?)", "rand " + std::to_string(i));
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

TEST_F(CompanyRekeyTest, ACopyThatCannotBeMadeLeavesTheFileAsItWas) {
    makeCompany(kProgramKey);
    Database db = Database::open(file(), kProgramKey);
    // The copy's name is taken by a folder the re-key cannot remove.
    std::filesystem::create_directories(CompanyRekey::temporary(file()) / "ocupat");
    EXPECT_THROW(CompanyRekey::rekey(db, file(), kProgramKey, "noua"), std::runtime_error);
    EXPECT_EQ(rowsWith(file(), kProgramKey), 3000);
    EXPECT_FALSE(rowsWith(file(), "noua"));
    EXPECT_THROW(CompanyRekey::rekey(db, file(), kProgramKey, ""), DatabaseError);
}

}  // namespace
}  // namespace quorint::test

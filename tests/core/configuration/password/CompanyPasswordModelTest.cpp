/*
 * Tests CompanyPasswordModel, which gives a company database its own password in place of
 * kProgramKey or removes it again. The fixture creates the database with kProgramKey, opens it
 * through a CompanyConnection and builds the model on that connection. All three share one
 * ScriptedPrompter, which supplies answers and records every message shown. Outcomes are judged by
 * whether Database::open succeeds with a given key and by comparing the file's bytes before and
 * after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "Files.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/password/CompanyPasswordModel.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

// The key the company file is created with. The model refuses it as a company password.
constexpr const char* kProgramKey = "86341725";

class CompanyPasswordModelTest : public ::testing::Test {
  protected:
    CompanyPasswordModelTest() {
        std::filesystem::create_directories(dir_.path() / "db");
        company_ = CurrentCompany{.cui = "RO1",
                                  .databaseFileName = "RO1.db",
                                  .localDatabasePath = dir_.path() / "db" / "RO1.db",
                                  .settingsFile = dir_.path() / "db" / "RO1.ini"};
        CompanySchema::Creaza_Baza_Date_Firma(company_.localDatabasePath, kProgramKey, "Firma",
                                              "RO1", {});
        open();
    }

    // Reopens the company as a new start would. The model is dropped first because it was built on
    // the connection that is about to be replaced.
    void open() {
        model_.reset();
        connection_.emplace(company_, kProgramKey, prompter_);
        ASSERT_EQ(connection_->Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
        model_.emplace(*connection_, kProgramKey, prompter_);
    }

    // Tries the key on the file directly, bypassing the model. A DatabaseError from open means the
    // key does not fit.
    bool opensWith(const std::string& key) const {
        try {
            Database::open(company_.localDatabasePath, key);
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    // Fills both fields the way the window would and runs Schimba, returning whether the password
    // was changed.
    bool change(const std::string& password, const std::string& confirmation) {
        model_->setNewPassword(password);
        model_->setConfirmation(confirmation);
        return model_->Schimba();
    }

    TempDir dir_;
    CurrentCompany company_;
    ScriptedPrompter prompter_;
    std::optional<CompanyConnection> connection_;
    std::optional<CompanyPasswordModel> model_;
};

TEST_F(CompanyPasswordModelTest, AMissingMismatchedOrProgramPasswordIsRefusedAndNothingChanges) {
    struct Case {
        const char* password;
        const char* confirmation;
        const char* told;
    };
    // Each case ends in exactly one message: both fields empty, fields that differ (an empty
    // confirmation counts as differing), or reuse of kProgramKey.
    const Case cases[] = {
        {"", "", CompanyPasswordModel::kEmpty},
        {"Parola-1", "Parola-2", CompanyPasswordModel::kMismatch},
        {"Parola-1", "", CompanyPasswordModel::kMismatch},
        {kProgramKey, kProgramKey, CompanyPasswordModel::kProgramKey},
    };
    const std::string before = Files::read(company_.localDatabasePath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password + std::string(" / ") + c.confirmation);
        prompter_.clear();
        EXPECT_FALSE(change(c.password, c.confirmation));
        EXPECT_EQ(prompter_.messages(), std::vector<std::string>{c.told});
        EXPECT_EQ(prompter_.shown()[0].title, "Parola firmei");
        EXPECT_FALSE(model_->hasOwnPassword());
        // The bytes are compared, so a refused change must not rewrite the file at all, not even
        // with the same key.
        EXPECT_EQ(Files::read(company_.localDatabasePath), before);
    }
    // Nothing to remove.
    EXPECT_FALSE(model_->Elimina());
}

TEST_F(CompanyPasswordModelTest, SetThenRemovedTheFileFollowsAndTheUserIsToldToRestart) {
    // Before any change, the state text reports that the company has no password of its own.
    EXPECT_NE(model_->state().find("nu are o parola proprie"), std::string::npos);
    // The password contains non-ASCII letters and spaces, and must still open the file afterwards.
    ASSERT_TRUE(change("Parolă-Firmă 9", "Parolă-Firmă 9"));
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>{CompanyPasswordModel::kChanged});
    EXPECT_EQ(prompter_.shown().back().title, "Inchide Quorint");
    // After the re-key the connection reports that its database was replaced, and the last message
    // shown asks the user to close the program.
    EXPECT_TRUE(connection_->replaced());
    EXPECT_TRUE(opensWith("Parolă-Firmă 9"));
    EXPECT_FALSE(opensWith(kProgramKey));
    // The fields do not keep the password once it is used.
    EXPECT_EQ(model_->newPassword(), "");
    EXPECT_EQ(model_->confirmation(), "");

    // The next start asks for it.
    prompter_.clear();
    prompter_.answerPassword("Parolă-Firmă 9");
    open();
    EXPECT_TRUE(model_->hasOwnPassword());
    EXPECT_EQ(model_->state(), "Firma are o parola proprie.");

    prompter_.clear();
    // Declining the question keeps the company's own password.
    prompter_.answerNo();
    EXPECT_FALSE(model_->Elimina());
    EXPECT_TRUE(opensWith("Parolă-Firmă 9"));
    prompter_.answerYes();
    // Confirming removes the password, and the file opens with kProgramKey again.
    ASSERT_TRUE(model_->Elimina());
    EXPECT_EQ(prompter_.shown()[0].text, CompanyPasswordModel::kRemoveQuestion);
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>{CompanyPasswordModel::kRemoved});
    EXPECT_TRUE(opensWith(kProgramKey));
}

TEST_F(CompanyPasswordModelTest, AReKeyTheDiskRefusesIsToldAndTheFileKeepsItsKey) {
    const std::string before = Files::read(company_.localDatabasePath);
    bool changed = true;
    {
        // Limits file size to zero only for this block, so the re-key's writes fail. The limit is
        // lifted before the file is checked.
        const FileSizeLimit fullDisk(0);
        changed = change("Parola-1", "Parola-1");
    }
    EXPECT_FALSE(changed);
    ASSERT_EQ(prompter_.messages().size(), 1u);
    // rfind at position 0 is a prefix test: the message starts with kNotChanged and the rest
    // carries the reason.
    EXPECT_EQ(prompter_.messages()[0].rfind(CompanyPasswordModel::kNotChanged, 0), 0u)
        << prompter_.messages()[0];
    EXPECT_EQ(prompter_.shown()[0].title, "Eroare la salvare");
    EXPECT_FALSE(connection_->replaced());
    EXPECT_EQ(Files::read(company_.localDatabasePath), before);
    EXPECT_TRUE(opensWith(kProgramKey));
    // Only the database and its settings file remain, so the failed re-key leaves no other file
    // behind.
    EXPECT_EQ(Files::tree(dir_.path() / "db"), (std::set<std::string>{"RO1.db", "RO1.ini"}));
}

}  // namespace
}  // namespace quorint::test

#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TempDir.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/HomeFolder.h"

namespace quorint::test {

// A home folder with one company, RO1, whose database is open as the program keeps it.
class BackupHome : public ::testing::Test {
  protected:
    static constexpr const char* kPassword = "pw-backup";

    BackupHome();

    // The company settings file's value.
    void setting(const std::string& section, const std::string& key, const std::string& value);
    // A row only this company's file holds.
    void mark(const std::string& text);
    // The marks of the database file `file`, opened with the company password.
    static std::vector<std::string> marks(const std::filesystem::path& file);

    TempDir dir;
    HomeFolder home{dir.path() / "home"};
    ProgramSettings settings{home.configIni()};
    CurrentCompany company;
    std::optional<Database> db;
};

}  // namespace quorint::test

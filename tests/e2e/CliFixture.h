#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// A share folder holding the demonstration company and a home folder the program has not seen
// yet, for running quorint-cli as a script would.
class CliFixture : public ::testing::Test {
  protected:
    CliFixture() {
        std::filesystem::create_directories(share);
        std::filesystem::create_directories(scratch);
        CompanySchema::Creaza_Baza_Date_Firma(share / "Demo.db",
                                              ProgramSettings::kDefaultDatabasePassword,
                                              "Firma demo SRL", "Demo", RelayAccount{});
        IniFile::INIwrite(share / "Demo.ini", "Main", "FurnizorNume", "Firma demo SRL");
    }

    CliRunner::Result cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--home", home.string()});
        return runner.run(args);
    }

    // The demonstration company of the home folder, once a first command has copied it there.
    Database demo() const {
        return Database::open(home / "db" / "Demo.db", ProgramSettings::kDefaultDatabasePassword);
    }

    TempDir dir;
    std::filesystem::path share = dir.path() / "share";
    std::filesystem::path home = dir.path() / "home";
    std::filesystem::path scratch = dir.path() / "scratch";
    CliRunner runner{std::filesystem::path(QUORINT_BIN_DIR) / "quorint-cli", share, scratch};
};

}  // namespace quorint::test

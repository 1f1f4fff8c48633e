#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// A fresh installation for quorint-cli: a share folder holding a freshly made demonstration
// company, an empty home folder and a scratch folder, in one temporary folder.
class CliInstallation : public ::testing::Test {
  protected:
    CliInstallation();

    // quorint-cli with --home set to the installation's home folder; `input`, when given, is
    // its standard input.
    CliRunner::Result cli(std::vector<std::string> args,
                          const std::optional<std::string>& input = std::nullopt) const;
    // The demonstration company of the home folder, once a first command has copied it there.
    Database demo() const;

    TempDir dir;
    std::filesystem::path share = dir.path() / "share";
    std::filesystem::path home = dir.path() / "home";
    std::filesystem::path scratch = dir.path() / "scratch";
    CliRunner runner{TestPaths::bin() / "quorint-cli", share, scratch};
};

}  // namespace quorint::test

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "core/platform/DetachedProcess.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

TEST(DetachedProcessTest, CompanionComesFromLibexecWhenInstalledElseBesideTheProgram) {
    TempDir prefix;
    const fs::path bin = prefix.path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "up") << "#!/bin/sh\n";
    // A build tree: the companions lie beside the programs.
    EXPECT_EQ(DetachedProcess::companion(bin, "up"), bin / "up");
    EXPECT_EQ(DetachedProcess::companion(bin, "stashwell"), bin / "stashwell");

    // Installed: libexec/quorint of the same prefix, for the programs found there only.
    const fs::path libexec = prefix.path() / "libexec" / "quorint";
    fs::create_directories(libexec);
    std::ofstream(libexec / "stashwell") << "#!/bin/sh\n";
    EXPECT_EQ(DetachedProcess::companion(bin, "stashwell"), libexec / "stashwell");
    EXPECT_EQ(DetachedProcess::companion(bin, "up"), bin / "up");
    // A folder of that name is no program.
    fs::create_directories(libexec / "up");
    EXPECT_EQ(DetachedProcess::companion(bin, "up"), bin / "up");
}

}  // namespace
}  // namespace quorint::test

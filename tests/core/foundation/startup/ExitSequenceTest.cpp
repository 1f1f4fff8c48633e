/*
 * Checks ExitSequence built on a home folder inside a temporary directory. Registered steps run
 * with the email hand-off first and the local backup second. A step that throws, even a
 * non-standard exception, neither stops the next step nor escapes run(). run() returns the path of
 * an executable waitforclose file in the home root, and an empty path otherwise.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "core/foundation/startup/ExitSequence.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

class ExitSequenceTest : public ::testing::Test {
  protected:
    TempDir dir;
    ExitSequence exit{HomeFolder(dir.path())};
    std::vector<std::string> ran;
};

TEST_F(ExitSequenceTest, EmailHandOffRunsBeforeLocalBackup) {
    // Registered in the opposite order to the one expected, so the test shows run() fixes the
    // order itself.
    exit.setLocalBackup([this] { ran.push_back("local"); });
    exit.setEmailBackupHandOff([this] { ran.push_back("email"); });

    exit.run();

    EXPECT_EQ(ran, (std::vector<std::string>{"email", "local"}));
}

TEST_F(ExitSequenceTest, AFailingStepDoesNotStopTheNext) {
    exit.setEmailBackupHandOff([this] {
        ran.push_back("email");
        throw std::runtime_error("no mail today");
    });
    exit.setLocalBackup([this] {
        ran.push_back("local");
        // An int is thrown, not a std::exception, so run must catch anything and not only standard
        // exceptions.
        throw 42;
    });

    EXPECT_NO_THROW(exit.run());

    EXPECT_EQ(ran, (std::vector<std::string>{"email", "local"}));
}

TEST_F(ExitSequenceTest, NothingRegisteredStillEnds) { EXPECT_EQ(exit.run(), fs::path()); }

TEST_F(ExitSequenceTest, WaitForCloseIsStartedOnlyWhenExecutable) {
    const fs::path program = dir.path() / "waitforclose";
    EXPECT_EQ(exit.run(), fs::path());

    Files::write(program, "#!/bin/sh\n");
    // Present but not executable, so still no path.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(exit.run(), fs::path());

    fs::permissions(program, fs::perms::owner_all);
    EXPECT_EQ(exit.run(), program);

    fs::remove(program);
    // A directory under the same name is refused even though directories normally carry execute
    // permission.
    fs::create_directories(program);
    EXPECT_EQ(exit.run(), fs::path());
}

}  // namespace
}  // namespace quorint::test

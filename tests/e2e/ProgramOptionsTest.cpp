/*
 * Runs the built programs directly. It checks that each program prints its name and version, and
 * that quorint's help names the program and its options. It also checks that unknown arguments are
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "CliRunner.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "core/update/ProgramVersion.h"

namespace quorint::test {
namespace {

TEST(ProgramOptionsTest, EveryProgramTellsItsVersion) {
    TempDir scratch;
    for (const char* program : {"quorint", "quorint-cli", "stashwell", "up"}) {
        SCOPED_TRACE(program);
        const CliRunner runner(TestPaths::bin() / program, TestPaths::share(), scratch.path());
        const auto result = runner.run({"--version"}, std::string());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The expected version comes from this test's own build, so the programs must be built
        // from the same version.
        EXPECT_EQ(result.out, std::string(program) + " " + ProgramVersion::running().text() + "\n");
    }
}

TEST(ProgramOptionsTest, QuorintHelpNamesTheProgramAndItsOptionsAndRefusesOthers) {
    TempDir scratch;
    const CliRunner runner(TestPaths::bin() / "quorint", TestPaths::share(), scratch.path());
    const auto help = runner.run({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    for (const char* text :
         {"Usage: quorint [options]", "Quorint", "--home", "--version", "--help"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text << " in\n" << help.out;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"stray"}}) {
        const auto wrong = runner.run(args);
        // An unknown option and a stray positional argument both give exit code 2, an error
        // pointing to `quorint --help`, and nothing on stdout.
        EXPECT_EQ(wrong.exitCode, 2) << args.front();
        EXPECT_NE(wrong.err.find("quorint --help"), std::string::npos) << wrong.err;
        EXPECT_EQ(wrong.out, "");
    }
}

}  // namespace
}  // namespace quorint::test

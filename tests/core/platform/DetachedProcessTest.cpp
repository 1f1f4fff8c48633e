#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(DetachedProcessTest, TheStartedProgramHoldsNoneOfTheStartersFilesOpen) {
    TempDir dir;
    // What a shell's $(...) gives a program: its output is a pipe read to its end. Another
    // descriptor of the same pipe, not closed on exec, stands for anything else inherited.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        const pid_t started = DetachedProcess::start(
            "/bin/sh", {"-c", "read line; echo \"$line\" > got; sleep 30"}, "secret\n", dir.path());
        const std::string pid = std::to_string(started) + "\n";
        if (::write(STDOUT_FILENO, pid.data(), pid.size()) < 0) ::_exit(2);
        ::_exit(started > 0 ? 0 : 1);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The starter has ended: its output must end too, while the started program still runs.
    std::string output;
    bool ended = false;
    for (int polls = 0; polls < 10 && !ended; ++polls) {
        pollfd reader{.fd = ends[0], .events = POLLIN, .revents = 0};
        if (::poll(&reader, 1, 500) <= 0) continue;
        char buffer[64];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got <= 0) ended = true;
        if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    EXPECT_TRUE(ended);
    const pid_t started = static_cast<pid_t>(std::stol(output));
    // Its input still reaches it.
    std::string line;
    for (int i = 0; i < 250 && line.empty(); ++i) {
        ::usleep(20000);
        std::ifstream got(dir.path() / "got");
        std::getline(got, line);
    }
    EXPECT_EQ(line, "secret");
    EXPECT_TRUE(DetachedProcess::isRunning(started));
    ::kill(started, SIGKILL);
}

}  // namespace
}  // namespace quorint::test

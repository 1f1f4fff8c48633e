#include "core/platform/DetachedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace quorint {

namespace {

// Writes all of `text`; a reader that went away early is not our failure to report.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

pid_t DetachedProcess::start(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments, const std::string& input,
                             const std::filesystem::path& workingFolder) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    // Nothing of the starter stays open in it: a script reading the starter's output to its
    // end (`$(quorint-cli backup email)`) would otherwise wait for the detached program too.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
    // Its own process group: a Ctrl+C meant for the program that started it, or that program's
    // end, does not stop it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // A reader that exits before reading everything must not kill us with SIGPIPE.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[0]);
    if (rc == 0) writeAll(pipeEnds[1], input);
    ::close(pipeEnds[1]);
    ::sigaction(SIGPIPE, &previous, nullptr);
    return rc == 0 ? pid : -1;
}

bool DetachedProcess::isRunning(pid_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::filesystem::path DetachedProcess::ownFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path DetachedProcess::companion(const std::string& name) {
    return companion(ownFolder(), name);
}

std::filesystem::path DetachedProcess::companion(const std::filesystem::path& programFolder,
                                                 const std::string& name) {
    const std::filesystem::path installed =
        (programFolder / ".." / "libexec" / "quorint" / name).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed, ec)) return installed;
    return programFolder / name;
}

}  // namespace quorint

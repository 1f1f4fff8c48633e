/*
 * Lets tests that run as root meet file permissions the way a user does. run forks a child that
 * calls become, does the work and pipes its text back, while the parent reads that text and checks
 * how the child exited. handOver gives a folder tree to the same identity. Run by a non-root user,
 * all three change nothing.
 */
#include "Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

namespace quorint::test {

namespace {

// The identity of "nobody" on Debian.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;

// Loops because write may take only part of the text; an error or a zero return stops it silently.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

bool Unprivileged::become() {
    if (::geteuid() != 0) return true;
    // The supplementary groups and the group are changed first, because once setuid gives up root
    // the process may no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kGroup) == 0 && ::setuid(kUser) == 0;
}

void Unprivileged::handOver(const std::filesystem::path& root) {
    if (::geteuid() != 0) return;
    // lchown changes a symbolic link itself rather than its target; the top folder is done first,
    // then everything below it.
    if (::lchown(root.c_str(), kUser, kGroup) != 0) {
        throw std::runtime_error("cannot hand over " + root.string());
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (::lchown(entry.path().c_str(), kUser, kGroup) != 0) {
            throw std::runtime_error("cannot hand over " + entry.path().string());
        }
    }
}

std::string Unprivileged::run(const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        if (!become()) ::_exit(125);
        std::string result;
        try {
            result = work();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        }
        writeAll(channel[1], result);
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent closed its copy of the write end just above, so read returns 0 once the child
    // exits instead of blocking forever.
    std::string result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the unprivileged child did not finish its work");
    }
    return result;
}

}  // namespace quorint::test

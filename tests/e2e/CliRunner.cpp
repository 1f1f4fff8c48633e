/*
 * Runs the program in a forked child and reports its exit status and output. The child's stdout
 * and stderr go to files in the scratch folder, and its stdin, when input is given, comes from a
 * file written there first. run and runUnprivileged differ only in whether start drops to the
 * identity Unprivileged gives before exec. The child gets the share folder through an environment
 * variable and loses any inherited home override. The parent waits, then reads both files back;
 * every run overwrites the same three files, so runs of one runner must not overlap.
 */
#include "CliRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Unprivileged.h"

extern char** environ;

namespace quorint::test {

namespace {

// A file that cannot be opened reads as an empty string, since the failed stream yields no
// characters.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CliRunner::CliRunner(std::filesystem::path program, std::filesystem::path shareFolder,
                     std::filesystem::path scratch)
    : program_(std::move(program)),
      shareFolder_(std::move(shareFolder)),
      scratch_(std::move(scratch)) {}

CliRunner::Result CliRunner::run(const std::vector<std::string>& args,
                                 const std::optional<std::string>& input) const {
    return start(args, input, false);
}

CliRunner::Result CliRunner::runUnprivileged(const std::vector<std::string>& args) const {
    return start(args, std::nullopt, true);
}

CliRunner::Result CliRunner::start(const std::vector<std::string>& args,
                                   const std::optional<std::string>& input,
                                   bool unprivileged) const {
    const auto outFile = scratch_ / "stdout";
    const auto errFile = scratch_ / "stderr";
    const auto inFile = scratch_ / "stdin";
    // The temporary stream is closed at the end of this statement, before fork, so the child reads
    // the whole input.
    if (input) std::ofstream(inFile, std::ios::binary) << *input;
    std::vector<std::string> argv{program_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    // The pointers refer into argv's strings, so argv must stay alive and unchanged until execve;
    // the list ends with the null the exec call needs.
    for (auto& arg : argv) argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);
    const std::string share = shareFolder_.string();

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Distinct exit codes, 126 for redirection, 125 for dropping privileges and 127 for exec,
        // give the test a status instead of a child running on with the parent's streams.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        if (input) {
            const int in = ::open(inFile.c_str(), O_RDONLY);
            if (in < 0 || ::dup2(in, 0) < 0) ::_exit(126);
        }
        // Privileges drop only after the output files are opened, so the descriptors already held
        // stay writable. The environment edits that follow touch only the child, and execve then
        // passes them on, taking the program path as given with no PATH search.
        if (unprivileged && !Unprivileged::become()) ::_exit(125);
        ::setenv("QUORINT_SHARE_DIR", share.c_str(), 1);
        ::unsetenv("QUORINT_HOME");
        ::execve(argvPointers[0], argvPointers.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    Result result;
    // A child ended by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readAll(outFile);
    result.err = readAll(errFile);
    return result;
}

}  // namespace quorint::test

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorint {

// Starts another program directly, without a shell, and does not wait for it: the arguments
// reach it exactly as given, whatever characters they hold.
class DetachedProcess {
  public:
    // Starts `program` with `arguments` in `workingFolder` (empty: this process's). `input` is
    // written to its standard input, which is then closed; that is how a secret reaches the
    // program without ever being in a file or on its command line (where every user of the
    // computer could read it). Its standard output and error go nowhere and it inherits no
    // other open file, so it holds nothing of ours open. Returns the process id, or -1 when it
    // could not be started.
    static pid_t start(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments, const std::string& input = {},
                       const std::filesystem::path& workingFolder = {});

    // True while the process `pid` exists (it may belong to another user).
    static bool isRunning(pid_t pid);

    // The folder of the running program.
    static std::filesystem::path ownFolder();

    // The companion program `name` (stashwell, up) of the running program. Installed, it lies
    // in libexec/quorint of the same prefix, where Debian keeps programs that only other
    // programs start; in the build tree, beside the program.
    static std::filesystem::path companion(const std::string& name);
    // The same for a program running from `programFolder`.
    static std::filesystem::path companion(const std::filesystem::path& programFolder,
                                           const std::string& name);
};

}  // namespace quorint

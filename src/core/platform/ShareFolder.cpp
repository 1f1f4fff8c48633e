/*
 * Finds the data folder. QUORINT_SHARE_DIR wins when it is set and not empty; otherwise the folder
 * is share/quorint beside the executable's bin folder.
 */
#include "core/platform/ShareFolder.h"

#include <cstdlib>
#include <system_error>

namespace quorint {

std::filesystem::path ShareFolder::locate() {
    if (const char* env = std::getenv("QUORINT_SHARE_DIR"); env && *env) {
        return std::filesystem::path(env);
    }
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /opt/q/bin/quorint gives /opt/q/share/quorint. If the link cannot be read, the current
    // directory is taken as bin.
    const auto bin = ec ? std::filesystem::current_path(ec) : executable.parent_path();
    return (bin / ".." / "share" / "quorint").lexically_normal();
}

}  // namespace quorint

/*
 * Picks the program folder from a command-line value, two environment variables or HOME, in that
 * order. An empty value counts as unset. It then builds each per-company file path inside the db
 * folder below that root.
 */
#include "core/platform/HomeFolder.h"

#include <cstdlib>

namespace quorint {

HomeFolder::HomeFolder(std::filesystem::path root) : root_(std::move(root)) {}

HomeFolder HomeFolder::resolve(const std::optional<std::string>& fromArgument) {
    if (fromArgument && !fromArgument->empty()) return HomeFolder(*fromArgument);
    if (const char* env = std::getenv("QUORINT_HOME"); env && *env) return HomeFolder(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return HomeFolder(std::filesystem::path(xdg) / "quorint");
    }
    // When HOME is unset or empty, the folder falls under the current directory:
    // ./.local/share/quorint.
    const char* home = std::getenv("HOME");
    return HomeFolder(std::filesystem::path(home && *home ? home : ".") / ".local" / "share" /
                      "quorint");
}

// Company "123" gives db/123.db; companySettings gives db/123.ini, with the same stem.
std::filesystem::path HomeFolder::companyDatabase(const std::string& cui) const {
    return db() / (cui + ".db");
}

std::filesystem::path HomeFolder::companySettings(const std::string& cui) const {
    return db() / (cui + ".ini");
}

}  // namespace quorint

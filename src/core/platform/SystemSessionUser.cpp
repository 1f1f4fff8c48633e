/*
 * Builds the text "login@host" from the process's account and the computer's host name cut at its
 * first dot.
 */
#include "core/platform/SystemSessionUser.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace quorint {

namespace {

// The account the process runs under; the environment only when the account has no entry
// (a container's numeric user).
std::string login() {
    // sysconf returns -1 when there is no fixed limit; 16384 bytes is used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr && *found->pw_name != '\0') {
        return found->pw_name;
    }
    // LOGNAME is tried before USER; when neither is set, "?" is returned.
    for (const char* variable : {"LOGNAME", "USER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "?";
}

std::string host() {
    std::array<char, 256> name{};
    // The last byte of the zeroed array is never written, so the name stays terminated even if
    // gethostname truncates it.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "?";
    std::string text(name.data());
    // A dot at position 0 is not cut: "desk7.office.lan" becomes "desk7", but ".lan" stays whole.
    if (const auto dot = text.find('.'); dot != std::string::npos && dot > 0) text.resize(dot);
    return text;
}

}  // namespace

std::string SystemSessionUser::name() const { return login() + "@" + host(); }

}  // namespace quorint

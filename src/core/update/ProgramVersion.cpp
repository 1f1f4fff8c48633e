/*
 * Builds versions from the compiled-in numbers or from text, and writes them back as dotted text.
 */
#include "core/update/ProgramVersion.h"

#include <charconv>

#include "Version.h"

namespace quorint {

ProgramVersion ProgramVersion::running() {
    return ProgramVersion(version::kMajor, version::kMinor, version::kRevision);
}

std::optional<ProgramVersion> ProgramVersion::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::array<int, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = text.find('.');
        const std::string_view part = i + 1 < parts.size() ? text.substr(0, dot) : text;
        // Six digits at most keep the value within int, so from_chars cannot overflow. Leading
        // zeros pass: "06.0.1" reads as 6.0.1.
        if (part.empty() || part.size() > 6) return std::nullopt;
        for (const char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        if (i + 1 < parts.size()) {
            // This is checked after the part: with no dot, the part was the whole text, as in "6".
            if (dot == std::string_view::npos) return std::nullopt;
            text.remove_prefix(dot + 1);
        }
    }
    return ProgramVersion(parts[0], parts[1], parts[2]);
}

std::string ProgramVersion::text() const {
    return std::to_string(parts_[0]) + "." + std::to_string(parts_[1]) + "." +
           std::to_string(parts_[2]);
}

}  // namespace quorint

/*
 * Checks a fiscal code that will name the company's files under db/, and returns the first problem
 * as a message for the user, or an empty string when there is none. The checks run in order:
 * empty, control characters, characters that file names may not hold, a leading or trailing space,
 * a dot, then reserved names.
 */
#include "core/foundation/registry/FiscalCode.h"

#include <algorithm>
#include <array>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// Compared in uppercase, so "demo" and "con" are also refused. For example, "com3" is reserved,
// while "COM0" and "COM10" are not.
bool isReserved(std::string_view cui) {
    static constexpr std::array<std::string_view, 5> kPlain = {"DEMO", "CON", "PRN", "AUX", "NUL"};
    const std::string name = AsciiText::upper(cui);
    if (std::find(kPlain.begin(), kPlain.end(), name) != kPlain.end()) return true;
    // COM1..COM9 and LPT1..LPT9 name devices on Windows.
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           name[3] >= '1' && name[3] <= '9';
}

}  // namespace

std::string FiscalCode::problem(std::string_view cui) {
    const std::string prefix = "Codul fiscal (CUI) ";
    if (cui.empty()) return prefix + "nu poate fi gol !";
    for (const char ch : cui) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return prefix + "nu poate contine caractere de control !";
    }
    for (const char ch : cui) {
        if (std::string_view("/\\<>:\"|?*").find(ch) != std::string_view::npos) {
            return prefix + "nu poate contine caracterul \"" + std::string(1, ch) +
                   "\", nepermis intr-un nume de fisier !";
        }
    }
    // Safe to index because the empty case returned first.
    if (cui.front() == ' ' || cui.back() == ' ') {
        return prefix + "nu poate incepe sau se termina cu spatiu !";
    }
    if (cui.find('.') != std::string_view::npos) {
        return prefix + "nu poate contine caracterul \".\" !";
    }
    if (isReserved(cui)) {
        return prefix + "\"" + std::string(cui) +
               "\" este un nume rezervat si nu poate fi folosit !";
    }
    return {};
}

}  // namespace quorint

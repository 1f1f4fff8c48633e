#include "core/foundation/settings/Setting.h"

#include <stdexcept>

#include "core/foundation/settings/IniFile.h"

namespace quorint {

std::string Setting::read(const std::filesystem::path& file, std::string_view section,
                          std::string_view key) {
    try {
        return IniFile::INIread(file, section, key);
    } catch (const std::runtime_error&) {
        return {};
    }
}

}  // namespace quorint

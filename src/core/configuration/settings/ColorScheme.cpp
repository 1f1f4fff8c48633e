/*
 * Turns the stored colour scheme name into one the program can show. settled maps a name without
 * touching any file. settle reads the "Color" entry of section "MyQuorint", checks whether the
 * custom picture exists, and writes the settled name back only when it differs.
 */
#include "core/configuration/settings/ColorScheme.h"

#include <algorithm>
#include <stdexcept>

#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"

namespace quorint {

std::string_view ColorScheme::settled(std::string_view stored, bool customPictureExists) {
    // "Custom" needs its picture on disk; without it the scheme falls back to "Mocha".
    if (stored == "Custom") return customPictureExists ? "Custom" : "Mocha";
    const auto& names = ProgramSettingsModel::kSchemeNames;
    // Any name outside kSchemeNames, an empty one included, becomes "Grafic".
    if (std::find(names.begin(), names.end(), stored) == names.end()) return "Grafic";
    return stored;
}

std::string ColorScheme::settle(const std::filesystem::path& settingsFile,
                                const std::filesystem::path& imgFolder) {
    const std::string stored = Setting::read(settingsFile, "MyQuorint", "Color");
    std::error_code ignored;
    const std::string name(
        settled(stored, std::filesystem::is_regular_file(imgFolder / kCustomPicture, ignored)));
    // Writing only on a change keeps an unchanged settings file untouched.
    if (name != stored) {
        try {
            IniFile::INIwrite(settingsFile, "MyQuorint", "Color", name);
        } catch (const std::runtime_error&) {
            // The settled scheme holds for this run; the file keeps what it had.
        }
    }
    return name;
}

}  // namespace quorint

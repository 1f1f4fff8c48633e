#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorint {

// The main window's colour scheme: `Color` in section MyQuorint of the company settings file,
// "Grafic" (the dashboard shows the monthly chart), "Mocha", "Black", "White" or "Custom" (the
// picture img/custom_image.bmp).
class ColorScheme {
  public:
    // The custom scheme's picture, in the program's img folder.
    static constexpr const char* kCustomPicture = "custom_image.bmp";

    // The scheme the main window takes for a stored text: a name it does not know, an absent
    // one included, is "Grafic"; "Custom" without its picture is "Mocha".
    static std::string_view settled(std::string_view stored, bool customPictureExists);
    // Settles the stored scheme as the main window does when it loads, writing the settled
    // name back when it differs, so a new company's dashboard shows its chart. A file that
    // cannot be written keeps its text. Returns the settled name.
    static std::string settle(const std::filesystem::path& settingsFile,
                              const std::filesystem::path& imgFolder);
};

}  // namespace quorint

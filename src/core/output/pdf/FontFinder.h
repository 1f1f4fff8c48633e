#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorint {

// Finds an installed font file by family and style name through fontconfig, the way the
// desktop finds it, so that faces installed anywhere fontconfig looks (another distribution's
// folders, ~/.local/share/fonts) are found too.
class FontFinder {
  public:
    // The TrueType file of exactly `family` in `style` ("Regular", "Bold", "Italic",
    // "Bold Italic"); nullopt when fontconfig knows no such face. A face of another family that
    // fontconfig would substitute is never returned: its widths would move every alignment.
    static std::optional<std::filesystem::path> trueType(const std::string& family,
                                                         const std::string& style);
};

}  // namespace quorint

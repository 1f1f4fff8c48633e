#pragma once

#include <filesystem>
#include <string>

#include "core/output/records/PrintSettings.h"

namespace quorint {

// What a layout draws besides the document's own records.
struct LayoutInputs {
    PrintSettings settings{};
    // The company's logo and stamp bitmaps, with the JPEG the user chose beside them, if any
    // (PageWriter); a path that names no readable bitmap is left out.
    std::filesystem::path logo{};
    std::filesystem::path stamp{};
    // The program credit of the page footer (StartUp::footerText).
    std::string footer{};
    // The PDF's title and author (the supplier; the writer's own when empty).
    std::string title{};
    std::string author{};
    // The company's pattern of values, applied to the totals.
    std::string valuePattern{};
    bool encodeAscii85 = true;
    // The fonts of the old files instead of embedded ones (ProgramSettings::legacyPdfFonts).
    bool legacyFonts = false;
};

}  // namespace quorint

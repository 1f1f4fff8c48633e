#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/output/layouts/LayoutInputs.h"

namespace quorint {

class classModulPDF;

// What every page layout does before it draws: millimetres on A4 portrait without margin,
// compressed pictures, the title, the author and the Romanian language, the file, the fonts
// "Fnt1" to "Fnt5" and "Fnt_std", and the company's logo and stamp declared as "logo_furnizor"
// and "stampila_furnizor" when their bitmaps can be read. A picture the user chose as a JPEG is
// kept beside its bitmap under the same name ending in ".jpg" (CompanyPictures); while that
// file is a JPEG of the bitmap's size, the page carries it as it is, which keeps a photograph
// small and unchanged, and otherwise the bitmap.
class PageWriter {
  public:
    struct Pictures {
        bool logo = false;
        bool stamp = false;
    };

    static Pictures open(classModulPDF& pdf, const LayoutInputs& inputs,
                         const std::filesystem::path& file);

  private:
    static bool declare(classModulPDF& pdf, const std::string& name,
                        const std::filesystem::path& bitmap);
    // Width and height; empty for a file that is not a bitmap, or not a JPEG the writer takes.
    static std::optional<std::pair<int, int>> sizeOfBitmap(const std::filesystem::path& file);
    static std::optional<std::pair<int, int>> sizeOfJpeg(const std::filesystem::path& file);
};

}  // namespace quorint

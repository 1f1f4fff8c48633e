#pragma once

#include <filesystem>

#include "core/output/layouts/LayoutInputs.h"

namespace quorint {

class classModulPDF;

// What every page layout does before it draws: millimetres on A4 portrait without margin,
// compressed pictures, the title, the author and the Romanian language, the file, the fonts
// "Fnt1" to "Fnt5" and "Fnt_std", and the company's logo and stamp declared as "logo_furnizor"
// and "stampila_furnizor" when their bitmaps can be read.
class PageWriter {
  public:
    struct Pictures {
        bool logo = false;
        bool stamp = false;
    };

    static Pictures open(classModulPDF& pdf, const LayoutInputs& inputs,
                         const std::filesystem::path& file);
};

}  // namespace quorint

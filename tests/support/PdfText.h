#pragma once

#include <filesystem>
#include <string>

namespace quorint::test {

// The text of a PDF file as pdftotext reads it, in its layout mode (blanks between columns,
// a run of blanks for a gap).
class PdfText {
  public:
    static std::string of(const std::filesystem::path& pdf);
};

}  // namespace quorint::test

#pragma once

#include <filesystem>
#include <string>

namespace quorint::test {

// The text of a PDF file as a reader copies it, read by poppler's pdftotext with the page
// layout kept, so the words of one printed row stay on one line.
class PdfText {
  public:
    static std::string of(const std::filesystem::path& file);
};

}  // namespace quorint::test

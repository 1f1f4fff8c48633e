#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorint::test {

// The text of a PDF file as pdftotext reads it. pdftotext runs without a shell, so no file
// name becomes part of a command line.
class PdfText {
  public:
    // In its layout mode: blanks between columns, a run of blanks for a gap.
    static std::string of(const std::filesystem::path& pdf);
    // In the order the page draws it, each text where it was written: what a layout test
    // counts when one page holds the same text more than once.
    static std::string raw(const std::filesystem::path& pdf);

    // A word as pdftotext -bbox places it, in millimetres from the lower-left corner of the
    // page: its box runs from the font's descent to its ascent, across the glyphs drawn.
    struct Word {
        std::string text;
        int page = 1;
        double left = 0;
        double bottom = 0;
        double right = 0;
        double top = 0;
    };
    static std::vector<Word> words(const std::filesystem::path& pdf);
};

}  // namespace quorint::test

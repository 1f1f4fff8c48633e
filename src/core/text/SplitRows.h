#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// Breaks a text into the rows a multi-line text box of a given width shows it in, with the font
// "Arial Narrow" 8.25 points: at blanks where a word would cross the width, inside a word longer
// than the width, and at every line break.
class SplitRows {
  public:
    // Column widths in twips.
    static constexpr int kProductNameAtStart = 5175;
    static constexpr int kProductNameNonPayer = 5700;
    static constexpr int kProductNameSingleRate = 4980;
    static constexpr int kProductNameMultipleRates = 4400;
    static constexpr int kAddress = 5550;
    static constexpr int kInvoicesPaid = 9135;

    // A text box of 15 twips per pixel keeps about 2 pixels of inner margin on each side.
    static constexpr int kInnerMargins = 60;

    struct Result {
        // The first rows, at most the maximum asked for, in UTF-8.
        std::vector<std::string> rows;
        // Every row of the text, kept or not.
        int count = 0;
    };

    // An empty text gives one empty row. CR LF, LF and CR each end a row. Blanks where a row
    // breaks stay at the end of the row they follow and are not part of the returned text.
    static Result split(std::string_view utf8, int widthTwips, int maxRows);

    // Width of a one-line text in thousandths of a twip.
    static long long widthMilliTwips(std::string_view utf8);
};

}  // namespace quorint

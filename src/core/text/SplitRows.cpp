#include "core/text/SplitRows.h"

#include "core/text/FontMetricTables.h"
#include "core/text/Windows1252.h"

namespace quorint {

namespace {

// 8.25 points x 20 twips per point: an advance of a thousandths of the em is a x 165 / 1000
// twips, kept in whole thousandths of a twip so that a text filling a row exactly fits.
constexpr long long kMilliTwipsPerAdvance = 165;

const FontMetricTables::Widths& narrow() {
    static const FontMetricTables::Widths& widths =
        *FontMetricTables::find(FontMetricTables::Family::ArialNarrow, 0);
    return widths;
}

long long advanceOf(char32_t codePoint) {
    return narrow().advance[Windows1252::fromCodePoint(codePoint)] * kMilliTwipsPerAdvance;
}

struct Character {
    std::size_t begin;
    std::size_t end;
    long long width;
    bool blank;
};

class RowCollector {
  public:
    RowCollector(std::string_view text, int maxRows, SplitRows::Result& result)
        : text_(text), maxRows_(maxRows), result_(result) {}

    void add(std::size_t begin, std::size_t end) {
        ++result_.count;
        if (static_cast<int>(result_.rows.size()) < maxRows_) {
            result_.rows.emplace_back(text_.substr(begin, end - begin));
        }
    }

  private:
    std::string_view text_;
    int maxRows_;
    SplitRows::Result& result_;
};

// Wraps one non-empty line of the text (no line breaks inside) into rows no wider than
// `available`; a row holds at least one character.
void wrapLine(const std::vector<Character>& line, long long available, RowCollector& rows) {
    std::size_t rowStart = 0;
    long long rowWidth = 0;
    // Index of the first character of the last word that follows a blank in the current row.
    std::size_t wordStart = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const Character& c = line[i];
        if (c.blank) {
            // Blanks never push a row over the edge: they hang past its end.
            rowWidth += c.width;
            ++i;
            if (i < line.size() && !line[i].blank) {
                wordStart = i;
            }
            continue;
        }
        if (rowWidth + c.width <= available || i == rowStart) {
            rowWidth += c.width;
            ++i;
            continue;
        }
        // Break before the last word that follows a blank, else inside the word.
        const std::size_t next = wordStart > rowStart ? wordStart : i;
        std::size_t rowEnd = next;
        while (rowEnd > rowStart && line[rowEnd - 1].blank) {
            --rowEnd;
        }
        rows.add(line[rowStart].begin,
                 rowEnd > rowStart ? line[rowEnd - 1].end : line[rowStart].begin);
        rowStart = next;
        wordStart = rowStart;
        rowWidth = 0;
        i = rowStart;
    }
    rows.add(line[rowStart].begin, line.back().end);
}

}  // namespace

long long SplitRows::widthMilliTwips(std::string_view utf8) {
    long long width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        width += advanceOf(Windows1252::decodeUtf8(utf8, pos));
    }
    return width;
}

SplitRows::Result SplitRows::split(std::string_view utf8, int widthTwips, int maxRows) {
    Result result;
    RowCollector rows(utf8, maxRows, result);
    const long long available = static_cast<long long>(widthTwips - kInnerMargins) * 1000;
    std::vector<Character> line;
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    auto endLine = [&](std::size_t lineEnd) {
        if (line.empty()) {
            rows.add(lineStart, lineEnd);
        } else {
            wrapLine(line, available, rows);
        }
        line.clear();
    };
    while (pos < utf8.size()) {
        const std::size_t begin = pos;
        const char32_t codePoint = Windows1252::decodeUtf8(utf8, pos);
        if (codePoint == U'\r' || codePoint == U'\n') {
            endLine(begin);
            if (codePoint == U'\r' && pos < utf8.size() && utf8[pos] == '\n') {
                ++pos;
            }
            lineStart = pos;
            continue;
        }
        line.push_back({begin, pos, advanceOf(codePoint), codePoint == U' '});
    }
    endLine(utf8.size());
    return result;
}

}  // namespace quorint

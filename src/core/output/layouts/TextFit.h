#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// A text made to fit the box it is printed in, whatever was typed: it keeps its size when it
// fits, else it shrinks down to a floor size, and what still does not fit is cut with "…".
// A text of several rows wraps at blanks (inside a word wider than its row) and at the line
// breaks typed, measured with the font and size it is printed in. Numbers shrink as far as they
// must and are never cut.
class TextFit {
  public:
    // Width of a text printed at a size, in the unit of the box (the writer's Length of the
    // font, with the scaling in force).
    using Measure = std::function<double(const std::string& text, double size)>;

    struct Fitted {
        // What to draw, one text a row; a row is the text as PrintableText shows it.
        std::vector<std::string> rows;
        double size = 0;
    };

    static constexpr const char* kEllipsis = "\u2026";

    // The smallest size a text of `size` points shrinks to before it is cut: 70 % of it, but
    // not under 6 points unless it was smaller to begin with.
    static double floorOf(double size);

    // One row no wider than `width`, shrinking down to `floor` (floorOf(size) when negative).
    static Fitted row(std::string_view text, double size, double width, const Measure& measure,
                      double floor = -1);
    // One row of `start`, `middle` and `end` no wider than `width`, where only the middle may
    // be cut: a series is cut before the number it names is.
    static Fitted rowKeepingEnd(std::string_view start, std::string_view middle,
                                std::string_view end, double size, double width,
                                const Measure& measure);
    // One row no wider than `width`, at whatever size that takes.
    static Fitted number(std::string_view text, double size, double width, const Measure& measure);
    // At most one row per width given, the first row as wide as the first width and so on.
    static Fitted rows(std::string_view text, double size, const std::vector<double>& widths,
                       const Measure& measure);

    // Every row the text takes at `size` when its rows are as wide as `widths` says (the last
    // width for every row after).
    static std::vector<std::string> wrap(std::string_view text, double size,
                                         const std::vector<double>& widths, const Measure& measure);
    // The longest beginning of `text` that fits `width` with "…" after it, with the "…"; the
    // whole text when it fits as it is.
    static std::string cut(std::string_view text, double size, double width,
                           const Measure& measure);
};

}  // namespace quorint

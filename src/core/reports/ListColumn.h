#pragma once

#include <optional>
#include <string>

namespace quorint {

// One column of a report-style list: what its header shows and how a click on it sorts.
struct ListColumn {
    enum class Align { Left, Centre, Right };
    // The sort type a column carries as its tag: dates and signed numbers sort by value,
    // everything else as text with letter case ignored.
    enum class Sort { None, Text, Number, Date };

    std::string header{};
    // In twips; 0 is a hidden column, which the user may not widen.
    int width = 0;
    Align align = Align::Left;
    Sort sort = Sort::None;
    // The table column the cell shows, which is also what a click sorts by. Empty for the
    // running number (sort Number), which sorts by the list's own order, and for a column
    // that shows nothing, which leaves the order as it is. Always a name the program writes,
    // never one a user typed.
    std::string field{};
    // For a yes/no column, the texts its cells show for true and for false (a row that never
    // set it shows false); it then sorts by those texts. Empty for other columns.
    std::string yes{};
    std::string no{};
    // An amount column whose empty stored text shows empty rather than as 0.
    bool blankWhenEmpty = false;

    bool isYesNo() const { return !yes.empty() || !no.empty(); }
    const std::string& text(std::optional<bool> value) const {
        return value.value_or(false) ? yes : no;
    }
};

}  // namespace quorint

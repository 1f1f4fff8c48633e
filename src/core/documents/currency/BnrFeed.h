#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Amount.h"

namespace quorint {

// The National Bank of Romania's reference-rate feed (nbrfxrates.xml: one day;
// nbrfxrates10days.xml: the last ten publishing days). Elements are matched by their local
// name, whatever namespace the bank declares (it moved from http://www.bnr.ro/xsd to
// https://www.bnr.ro/xsd in 2026).
class BnrFeed {
  public:
    // One publishing day: <Cube date="YYYY-MM-DD"> and its <Rate currency=".." multiplier="..">.
    struct Cube {
        std::chrono::year_month_day date{};
        // Lei for one unit of the currency: the published figure divided by its multiplier
        // (HUF is published for 100 forints). A rate that cannot be read is left out.
        std::map<std::string, Amount> rates{};
    };

    // The days of the feed in document order; nothing when the text is not well-formed XML,
    // its root is not a DataSet or a Cube lacks a valid date.
    static std::optional<std::vector<Cube>> parse(std::string_view xml);
};

}  // namespace quorint

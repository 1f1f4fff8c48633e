#pragma once

#include <functional>
#include <string>

namespace quorint {

// The company's exchange-rate settings (tblSetari): which day's rates to take and the
// percentage added to them, as typed ("1", "0.5", "-2"; empty or not a number counts as 0).
struct RateOptions {
    bool OptionCursValutarIeriAzi = true;  // true: today's rates; false: yesterday's
    std::string ProcentAdaugatLaCurs{};
};

// Reads the options at the moment of a fetch, so that a changed setting counts at once. A
// reader may throw std::runtime_error (the company file cannot be read): the fetch then goes
// on with the defaults, today's rates and no percentage.
using RateOptionsReader = std::function<RateOptions()>;

}  // namespace quorint

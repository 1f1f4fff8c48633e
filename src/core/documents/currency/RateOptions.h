#pragma once

#include <string>

namespace quorint {

// The company's exchange-rate settings (tblSetari): which day's rates to take and the
// percentage added to them, as typed ("1", "0.5", "-2"; empty or not a number counts as 0).
struct RateOptions {
    bool OptionCursValutarIeriAzi = true;  // true: today's rates; false: yesterday's
    std::string ProcentAdaugatLaCurs{};
};

}  // namespace quorint

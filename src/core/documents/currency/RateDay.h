#pragma once

namespace quorint {

// Which reference rates to take: today's, or those of the previous publishing day (a Monday's
// "ieri" is Friday's rate).
enum class RateDay { Azi, Ieri };

}  // namespace quorint

#pragma once

#include "core/platform/SilentPrompter.h"

namespace quorint::bench {

// Nobody is asked anything while measuring.
using SilentPrompter = quorint::SilentPrompter;

}  // namespace quorint::bench

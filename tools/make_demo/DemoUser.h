#pragma once

#include <string>

#include "core/platform/SessionUser.h"

namespace quorint {

// The writer the demo's documents record: the login and computer that built the package have
// no place in the company it ships.
class DemoUser final : public SessionUser {
  public:
    std::string name() const override { return "demo@quorint"; }
};

}  // namespace quorint

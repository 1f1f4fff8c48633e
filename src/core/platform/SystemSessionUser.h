#pragma once

#include "core/platform/SessionUser.h"

namespace quorint {

// The operating system's login of the process and the computer's host name, without its
// domain: in an office every desk logs in under its own name, and the host name tells two
// desks of one login apart. A part the system cannot give is "?".
class SystemSessionUser final : public SessionUser {
  public:
    std::string name() const override;
};

}  // namespace quorint

#pragma once

#include <string>
#include <utility>

#include "core/platform/SessionUser.h"

namespace quorint::test {

// A user of the test's own naming, at whatever computer runs the test.
class FixedSessionUser final : public SessionUser {
  public:
    explicit FixedSessionUser(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }

  private:
    std::string name_;
};

}  // namespace quorint::test

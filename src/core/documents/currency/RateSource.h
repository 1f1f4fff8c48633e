#pragma once

#include <string>

#include "core/documents/currency/RateDay.h"
#include "core/documents/currency/RateReply.h"

namespace quorint {

// One provider of the National Bank's reference rates for EUR and USD.
class RateSource {
  public:
    virtual ~RateSource() = default;
    virtual RateReply fetch(RateDay day) = 0;

  protected:
    // `path` under the base URL, whether or not the base ends with "/".
    static std::string under(const std::string& base, const std::string& path) {
        return base.ends_with('/') ? base + path : base + "/" + path;
    }
};

}  // namespace quorint

#pragma once

#include <string>

#include "core/documents/currency/RateSource.h"

namespace quorint {

class HttpClient;

// A rate service that answers GET <base>/Preluare_curs_BNR/value.php?arg=azi (or ieri) with
// plain text fields separated by "$": the lei for one euro, then for one US dollar, then
// anything the service adds.
class DollarRateSource final : public RateSource {
  public:
    static constexpr const char* kPath = "Preluare_curs_BNR/value.php?arg=";

    DollarRateSource(const HttpClient& http, std::string baseUrl);

    RateReply fetch(RateDay day) override;

  private:
    const HttpClient& http_;
    std::string baseUrl_;
};

}  // namespace quorint

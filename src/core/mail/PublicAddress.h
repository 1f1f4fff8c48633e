#pragma once

#include <string>

#include "core/platform/HttpClient.h"

namespace quorint {

// The public address of this computer ("My IP"), as a service answers it. Whatever the
// service sends is outside input that ends up in a window and in a mail's HTML, so only an
// answer that is an IPv4 or IPv6 address is taken.
class PublicAddress {
  public:
    static constexpr const char* kUnknown = "0.0.0.0";

    // An empty URL asks nothing and answers kUnknown.
    PublicAddress(std::string url, HttpClient http);

    // The address without surrounding blanks; kUnknown when the request fails or the answer
    // is not an address.
    std::string fetch() const;

  private:
    std::string url_;
    HttpClient http_;
};

}  // namespace quorint

#pragma once

#include <string>

#include "core/documents/currency/RateDay.h"
#include "core/documents/currency/RateReply.h"
#include "core/platform/HttpClient.h"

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

    // The reply to a request that brought no answer to read.
    static RateReply failed(const HttpClient::Response& response) {
        switch (response.failure) {
            case HttpClient::Failure::Timeout:
                return {.status = RateReply::Status::Timeout};
            case HttpClient::Failure::Status:
                return {.status = RateReply::Status::ServerError, .httpStatus = response.status};
            case HttpClient::Failure::Unreadable:
                return {.status = RateReply::Status::Unreadable};
            case HttpClient::Failure::None:
            case HttpClient::Failure::NoConnection:
                break;
        }
        return {.status = RateReply::Status::NoConnection};
    }
};

}  // namespace quorint

#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/efactura/AnafCompany.h"
#include "core/efactura/RequestPacer.h"
#include "core/platform/HttpClient.h"

namespace quorint {

// The tax authority's public register of VAT payers (PlatitorTvaRest v9): POST of
// [{"cui": N, "data": "YYYY-MM-DD"}] to the configured address, a JSON answer with the
// companies found. At most one request a second leaves the computer, as the service asks; an
// answer that is not the JSON it documents (a maintenance or firewall page) is a failure.
// Every text taken from an answer is shown and printed as it is read here, so it holds no
// control character nor direction mark: a hostile answer cannot forge lines of output.
class AnafClient {
  public:
    enum class Status { Found, NotFound, InvalidCode, Failed };

    struct Lookup {
        Status status = Status::Failed;
        // Set when Found.
        std::optional<AnafCompany> company;
        // What went wrong, in Romanian, for the user; empty when Found.
        std::string message;
    };

    // An answer is a few kilobytes; anything far larger is not the register.
    static constexpr std::size_t kMaxAnswerBytes = 256 * 1024;

    // Where the moment of the last request is kept, in the home folder, for every window and
    // quorint-cli run of that folder to pace itself by.
    static constexpr const char* kStampFile = "anaf-requests.stamp";

    // Requests paced through `stampFile`. `whileWaiting` runs again and again while a request
    // waits, so a window keeps painting.
    AnafClient(std::string url, std::filesystem::path stampFile,
               std::function<void()> whileWaiting = {});
    AnafClient(std::string url, HttpClient http, RequestPacer pacer);

    // False when no address of the service is set: nothing can be asked.
    bool configured() const { return !url_.empty(); }

    // `fiscalCode` may carry an "RO" prefix and blanks; the register is asked for `day`. A
    // code whose check digit is wrong is refused without asking.
    Lookup lookup(std::string_view fiscalCode, std::chrono::year_month_day day);

    // The company described by one answer of the service, or the reason it cannot be read.
    static Lookup parse(std::string_view answer);

    // The digits of a fiscal code without "RO" and blanks; empty when it is not 2 to 10
    // digits.
    static std::string digitsOf(std::string_view fiscalCode);
    // Whether the last of `digits` (as digitsOf gives them) is the check digit of the others:
    // the others, right-aligned under the key 753217532, weigh the sum whose tenfold modulo 11
    // (10 counting as 0) is that digit.
    static bool checkDigitHolds(std::string_view digits);

  private:
    std::string url_;
    HttpClient http_;
    RequestPacer pacer_;
};

}  // namespace quorint

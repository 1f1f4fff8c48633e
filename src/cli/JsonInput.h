#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorint {

// A script's JSON as the commands read it. To the JSON parser a number with a point or an
// exponent is a double, so 12.5 would reach a box as whatever text the double prints: 1e3
// as "1000.0", a sixteen-digit price rounded to what a double holds. Here such a number
// keeps the text the script wrote, as a string, and meets the boxes' strict reader like any
// typed text: taken exactly or refused by name. Whole numbers stay numbers; they are exact.
class JsonInput {
  public:
    // The value of `text`; throws nlohmann::json::exception where nlohmann::json::parse does.
    static nlohmann::json parse(const std::string& text);
};

}  // namespace quorint

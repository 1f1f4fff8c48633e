#pragma once

#include <string>
#include <string_view>

namespace quorint {

// A text with the Latin letters that carry diacritics written as their base letters: "Ștefănești"
// gives "Stefanesti", "Łódź" gives "Lodz", "Straße" gives "Strasse". Every other character,
// malformed UTF-8 included, stays as it is. For names that must hold plain letters only, such
// as file names, without losing the letters themselves.
class BaseLetters {
  public:
    static std::string of(std::string_view utf8);
};

}  // namespace quorint

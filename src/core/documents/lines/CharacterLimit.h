#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorint {

// The length limit of a text box, counted in characters of a UTF-8 text, never cutting one.
class CharacterLimit {
  public:
    struct Result {
        std::string text;
        // Something was left out: the window beeps where the box asks for it.
        bool cut = false;
    };

    static Result apply(std::string_view utf8, std::size_t characters);
};

}  // namespace quorint

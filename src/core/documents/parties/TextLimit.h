#pragma once

#include <cstddef>
#include <string>

namespace quorint {

// The length limits of the editor's name boxes, counted in characters rather than bytes, so a
// cut never splits a letter such as "ș" in two.
class TextLimit {
  public:
    // Cuts `text` (UTF-8) to its first `characters` characters; true when something was cut,
    // which the window answers with a beep.
    static bool cut(std::string& text, std::size_t characters);
};

}  // namespace quorint

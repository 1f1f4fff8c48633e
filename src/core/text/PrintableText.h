#pragma once

#include <string>
#include <string_view>

namespace quorint {

// A stored text as a page shows it. Boxes keep whatever was typed or pasted, control
// characters and NUL included; on the page a tab or a line break would draw a missing-glyph
// mark and the other controls and the invisible direction and format marks would draw marks
// nobody typed. So a tab, CR or LF becomes one blank, and every other control character (C0,
// DEL, C1) and the marks U+200B-U+200F, U+202A-U+202E, U+2060-U+2069 and U+FEFF become
// nothing. A NUL ends nothing: the text after it is shown.
class PrintableText {
  public:
    static std::string of(std::string_view utf8);
};

}  // namespace quorint

#pragma once

#include <string>
#include <string_view>

namespace quorint {

// A stored text as an XML 1.0 document may hold it. Boxes keep whatever was pasted, and a
// word processor's line break (a vertical tab) or a stray U+0001 would make a file no parser
// reads. A tab or a line break (CR, LF, VT, FF, NEL, U+2028, U+2029) becomes one blank; every
// other control character (C0 with NUL, DEL, C1), the direction and format marks of
// PrintableText and the non-characters U+FFFE and U+FFFF become nothing; bytes that are not
// UTF-8 become U+FFFD. Nothing is cut: the text after a NUL stays.
class XmlText {
  public:
    static std::string of(std::string_view utf8);
};

}  // namespace quorint

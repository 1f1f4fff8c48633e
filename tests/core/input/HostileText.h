#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorint::test {

// Texts a user can paste into any box of a window: what each box must either refuse with its
// message or keep exactly.
struct HostileText {
    const char* name;
    std::string text;
    // What a page shows of it (runs of blanks as one); empty for a text too long for any box
    // of the page, of which the page shows the beginning.
    std::string printed;
    // Romanian text every box must take: a refusal is a fault.
    bool mustBeTaken = false;

    static const std::vector<HostileText>& all();

    // The first `characters` characters of a UTF-8 text, or all of it.
    static std::string firstCharacters(const std::string& text, std::size_t characters);
    // The ASCII letters and digits of `text`, in order.
    static std::string asciiLettersAndDigits(const std::string& text);
};

}  // namespace quorint::test

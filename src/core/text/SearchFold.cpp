#include "core/text/SearchFold.h"

namespace quorint {

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The small letter of a capital of Latin-1 or Latin Extended-A; other code points as they are.
unsigned smallOf(unsigned code) {
    // Latin-1 capitals À to Þ (× excepted) are their small letters less 0x20.
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;
    // Latin Extended-A pairs each capital with the small letter after it: Ă ă are 0x102 0x103.
    // The capitals stand on even code points, except between Ĺ and Ň and from Ź on.
    const bool oddCapitals = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    const bool evenCapitals = (code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177);
    if ((oddCapitals && code % 2 == 1) || (evenCapitals && code % 2 == 0)) return code + 1;
    if (code == 0x218 || code == 0x21A) return code + 1;  // Ș Ț
    return code;
}

// The letter a Romanian letter with a mark stands for, or 0 for any other small letter.
char baseOf(unsigned small) {
    switch (small) {
        case 0x103:  // ă
        case 0xE2:   // â
            return 'a';
        case 0xEE:  // î
            return 'i';
        case 0x219:  // ș
        case 0x15F:  // ş
            return 's';
        case 0x21B:  // ț
        case 0x163:  // ţ
            return 't';
        default:
            return 0;
    }
}

}  // namespace

std::string SearchFold::fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = byteAt(text, i);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
            continue;
        }
        // Every letter folded here takes two bytes; longer sequences and stray bytes stay.
        if ((c & 0xE0) != 0xC0 || i + 1 >= text.size() || (byteAt(text, i + 1) & 0xC0) != 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const unsigned small = smallOf(((c & 0x1Fu) << 6) | (byteAt(text, i + 1) & 0x3Fu));
        ++i;
        if (const char base = baseOf(small); base != 0) {
            out.push_back(base);
            continue;
        }
        out.push_back(static_cast<char>(0xC0 | (small >> 6)));
        out.push_back(static_cast<char>(0x80 | (small & 0x3F)));
    }
    return out;
}

bool SearchFold::contains(std::string_view text, std::string_view needle) {
    return fold(text).find(fold(needle)) != std::string::npos;
}

}  // namespace quorint

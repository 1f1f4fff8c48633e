#include "core/reports/SearchText.h"

namespace quorint {

namespace {

constexpr unsigned char kLead2 = 0xC0;

unsigned char byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

void append(std::string& out, unsigned char first, unsigned char second) {
    out.push_back(static_cast<char>(first));
    out.push_back(static_cast<char>(second));
}

}  // namespace

std::string SearchText::fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = byteAt(text, i);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
            continue;
        }
        if ((c & 0xE0) != kLead2 || i + 1 >= text.size() || (byteAt(text, i + 1) & 0xC0) != 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const unsigned code = ((c & 0x1Fu) << 6) | (byteAt(text, i + 1) & 0x3Fu);
        ++i;
        unsigned folded = code;
        // Latin-1 capitals À to Þ (× excepted) are their small letters less 0x20.
        if (code >= 0xC0 && code <= 0xDE && code != 0xD7) folded = code + 0x20;
        // Latin Extended-A pairs each capital with the small letter after it: Ă ă are 0x102
        // 0x103. The capitals stand on even code points, except between Ĺ and Ň and from Ź on.
        const bool oddCapitals =
            (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
        const bool evenCapitals =
            (code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177);
        if ((oddCapitals && code % 2 == 1) || (evenCapitals && code % 2 == 0)) folded = code + 1;
        if (code == 0x15E || code == 0x15F || code == 0x218) folded = 0x219;  // ş Ş Ș → ș
        if (code == 0x162 || code == 0x163 || code == 0x21A) folded = 0x21B;  // ţ Ţ Ț → ț
        append(out, static_cast<unsigned char>(0xC0 | (folded >> 6)),
               static_cast<unsigned char>(0x80 | (folded & 0x3F)));
    }
    return out;
}

bool SearchText::contains(std::string_view text, std::string_view needle) {
    return fold(text).find(fold(needle)) != std::string::npos;
}

}  // namespace quorint

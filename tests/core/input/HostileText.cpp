#include "HostileText.h"

namespace quorint::test {

namespace {

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

const std::vector<HostileText>& HostileText::all() {
    using namespace std::string_literals;
    static const std::vector<HostileText> texts{
        {"diacritics", "Ștefan Țăndărei", "Ștefan Țăndărei", true},
        // Two-byte letters after one of one byte: a cut by bytes would split one.
        {"over-long", "a" + repeated("ț", 10000), ""},
        {"controls",
         "A\t\r\n\x01\x1b"
         "B",
         "A B"},
        {"right-to-left marks",
         "Alfa \u202E"
         "ABC\u200F SRL",
         "Alfa ABC SRL"},
        // Outside the fonts of the page: drawn as the font's "?".
        {"emoji", "Plata \U0001F4B6 cash", "Plata ? cash"},
        {"NUL", "Alfa\0Beta"s, "AlfaBeta"},
        {"SQL", "'; DROP TABLE tblDocumente; --", "'; DROP TABLE tblDocumente; --"},
        {"shell", "$(rm -rf ~) `id` | & ;", "$(rm -rf ~) `id` | & ;"},
        {"HTML", "<b>&amp;</b><script>", "<b>&amp;</b><script>"},
        {"path", "../../etc/passwd", "../../etc/passwd"},
        // What a collection's text uses to name the invoice it pays.
        {"invoice entry", "FCT1 / 01.03.2024, ", "FCT1 / 01.03.2024,"},
    };
    return texts;
}

std::string HostileText::firstCharacters(const std::string& text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0U) == 0x80U) continue;
        if (seen++ == characters) return text.substr(0, i);
    }
    return text;
}

std::string HostileText::asciiLettersAndDigits(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            kept += c;
        }
    }
    return kept;
}

}  // namespace quorint::test

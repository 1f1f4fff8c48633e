/*
 * Turns the three chosen slots and a document record into a file-name stem. of shapes each slot
 * with lettersOnly or part and joins them with "_". safe then replaces refused bytes, cuts the
 * length, strips trailing blanks and dots, and guards against device names; safe is also used on
 * its own.
 */
#include "core/output/files/FileNameStem.h"

#include <algorithm>

#include "core/text/AsciiText.h"
#include "core/text/BaseLetters.h"

namespace quorint {

namespace {

// Bytes below 0x20, DEL and the nine listed characters are refused; bytes from 0x80 up pass, so
// UTF-8 text is kept.
bool refused(unsigned char c) {
    return c < 0x20 || c == 0x7f ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

bool reservedDeviceName(std::string_view name) {
    // The device names count before any ending: "nul.txt" is NUL as well.
    const std::string base = AsciiText::upper(name.substr(0, name.find('.')));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    // Only COM1 to COM9 and LPT1 to LPT9 count: "COM0", "COM10" and "COMX" stay as they are.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string FileNameStem::of(const std::array<std::string, 3>& slots,
                             const DocumentRecord& record) {
    std::string stem;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The separator comes before every slot after the first, even an empty one: an unknown
        // slot first gives "_Alfa_Factura".
        if (i > 0) stem += '_';
        if (slots[i] == kClientName) {
            stem += lettersOnly(record.ClientNume);
        } else if (slots[i] == kDocumentType) {
            stem += part(record.TipDocument);
        } else if (slots[i] == kSeriesNumber) {
            // Series and number are joined with nothing between them: "AB" and "12" give "AB12".
            stem += part(record.SerieDocument) + part(record.NumarDocument);
        }
    }
    return safe(stem);
}

std::string FileNameStem::lettersOnly(std::string_view text) {
    const std::string base = BaseLetters::of(text);
    std::string letters;
    std::copy_if(base.begin(), base.end(), std::back_inserter(letters),
                 [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    return letters;
}

std::string FileNameStem::part(std::string_view text) {
    const std::string base = BaseLetters::of(AsciiText::trimBlanks(text));
    std::string result;
    for (const char c : base) {
        if (c != ' ') {
            result += c;
        } else if (result.back() != '-') {
            result += '-';
        }
    }
    return result;
}

std::string FileNameStem::safe(std::string_view name) {
    std::string result;
    for (const char c : name) result += refused(static_cast<unsigned char>(c)) ? '_' : c;
    if (result.size() > kMaxBytes) {
        std::size_t end = kMaxBytes;
        // Back off continuation bytes so a multi-byte character is kept whole or dropped.
        while (end > 0 && (static_cast<unsigned char>(result[end]) & 0xc0) == 0x80) --end;
        result.resize(end);
    }
    while (!result.empty() && (result.back() == ' ' || result.back() == '.')) result.pop_back();
    // An empty name becomes "_", and "nul.txt" becomes "_nul.txt".
    if (result.empty() || reservedDeviceName(result)) result = "_" + result;
    return result;
}

}  // namespace quorint

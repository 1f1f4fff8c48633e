#include "core/nomenclators/import/CsvEncoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "core/text/Windows1250.h"
#include "core/text/Windows1252.h"

namespace quorint {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The offset of the first byte that is not part of a well-formed UTF-8 sequence; nullopt when
// every one is.
std::optional<std::size_t> firstMalformed(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        const char32_t codePoint = Windows1252::decodeUtf8(bytes, pos);
        // The replacement character itself takes three bytes; a malformed sequence moves one.
        if (codePoint == 0xFFFD && pos == start + 1) return start;
    }
    return std::nullopt;
}

// The line of the file, counted from 1, that holds byte `offset`.
std::size_t lineOf(std::string_view bytes, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(
                   bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string hexByte(unsigned char byte) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

bool romanianOnlyIn1250(unsigned char byte) {
    static constexpr std::array<unsigned char, 6> kBytes{0xE3, 0xC3, 0xBA, 0xAA, 0xFE, 0xDE};
    return std::find(kBytes.begin(), kBytes.end(), byte) != kBytes.end();
}

}  // namespace

CsvEncoding::Encoding CsvEncoding::detect(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark) || !firstMalformed(bytes)) return Encoding::Utf8;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (romanianOnlyIn1250(byte) || !Windows1252::toCodePoint(byte)) {
            return Encoding::Windows1250;
        }
    }
    return Encoding::Windows1252;
}

CsvEncoding::Decoded CsvEncoding::decode(std::string_view bytes, Encoding encoding) {
    // Spreadsheets offer "Unicode text", which is UTF-16: every other byte of its Latin letters
    // is a zero, which no text of the encodings here holds.
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
        return {{},
                "Fisierul contine octeti nuli (linia " + std::to_string(lineOf(bytes, zero)) +
                    "): pare scris in UTF-16. Salvati-l ca CSV in UTF-8."};
    }
    if (encoding == Encoding::Utf8) {
        if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
        if (const auto bad = firstMalformed(bytes)) {
            return {{},
                    "Linia " + std::to_string(lineOf(bytes, *bad)) +
                        " nu este text UTF-8 (octetul " +
                        hexByte(static_cast<unsigned char>(bytes[*bad])) +
                        "): alegeti codificarea Windows-1250 sau Windows-1252."};
        }
        return {std::string(bytes), {}};
    }
    const bool centralEuropean = encoding == Encoding::Windows1250;
    std::optional<std::string> text =
        centralEuropean ? Windows1250::toUtf8(bytes) : Windows1252::toUtf8(bytes);
    if (text) return {std::move(*text), {}};
    // The code page refused a byte: the first one it leaves undefined.
    const auto defined = [centralEuropean](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return centralEuropean ? Windows1250::toCodePoint(byte).has_value()
                               : Windows1252::toCodePoint(byte).has_value();
    };
    const auto bad = std::find_if_not(bytes.begin(), bytes.end(), defined);
    const auto offset = static_cast<std::size_t>(bad - bytes.begin());
    return {{},
            "Linia " + std::to_string(lineOf(bytes, offset)) + " contine octetul " +
                hexByte(static_cast<unsigned char>(*bad)) + ", care nu este un caracter in " +
                name(encoding) + "."};
}

std::string CsvEncoding::name(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Windows1250:
            return "Windows-1250";
        case Encoding::Windows1252:
            break;
    }
    return "Windows-1252";
}

}  // namespace quorint

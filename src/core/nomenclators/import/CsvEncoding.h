#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The character encodings a client or product list comes in from other programs: UTF-8 (with
// or without the byte order mark spreadsheets put first) and the two Windows code pages
// Romanian offices used before it.
//
// Which one a file is in is told from its bytes: a file that opens with the UTF-8 byte order
// mark, or whose every byte sequence is well-formed UTF-8, is UTF-8 (plain ASCII included).
// Any other file was written one byte per character. It is Windows-1250 when it holds a byte
// that is a Romanian letter there and not in Windows-1252 (ă Ă ş Ş ţ Ţ: 0xE3 0xC3 0xBA 0xAA
// 0xFE 0xDE, which Windows-1252 reads as ã Ã º ª þ Þ, letters Romanian text does not use) or a
// byte Windows-1252 leaves undefined; otherwise it is Windows-1252, where the â and î such a file
// may hold stand on the same bytes as in Windows-1250.
class CsvEncoding {
  public:
    enum class Encoding { Utf8, Windows1250, Windows1252 };

    struct Decoded {
        // The file's text in UTF-8, without a byte order mark.
        std::string text;
        // Why the bytes do not read in the encoding; empty when they do.
        std::string problem;
    };

    static Encoding detect(std::string_view bytes);
    static Decoded decode(std::string_view bytes, Encoding encoding);
    // "UTF-8", "Windows-1250", "Windows-1252".
    static std::string name(Encoding encoding);
};

}  // namespace quorint

#include <gtest/gtest.h>

#include <string>

#include "core/nomenclators/import/CsvEncoding.h"

namespace quorint::test {
namespace {

using Encoding = CsvEncoding::Encoding;

TEST(CsvEncodingTest, TellsTheEncodingFromTheBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        Encoding expected;
    };
    const Case cases[] = {
        {"empty", "", Encoding::Utf8},
        {"ASCII", "Nume;CUI\r\nAgro;RO123\r\n", Encoding::Utf8},
        {"UTF-8", "Nume\nȘtefănești Țară\n", Encoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBFNume\nAgro\n", Encoding::Utf8},
        // A mark followed by bytes that are no UTF-8 is still a file meant as UTF-8; reading
        // it tells the line.
        {"mark then Latin-1", "\xEF\xBB\xBFNume\n\xE3\n", Encoding::Utf8},
        // "Brăila" and "Ţară" as Windows-1250 writes them.
        {"1250 ă", "Br\xE3ila\n", Encoding::Windows1250},
        {"1250 Ţ",
         "\xDE"
         "ar\xE3\n",
         Encoding::Windows1250},
        {"1250 ş alone", "Mure\xBA\n", Encoding::Windows1250},
        // â and î only: the same bytes in both code pages, read as Windows-1252.
        {"â î only", "C\xE2mpina, \xCEnalt\n", Encoding::Windows1252},
        {"Western letters", "Caf\xE9 M\xFCller\n", Encoding::Windows1252},
        // 0x8D is Ť in Windows-1250 and undefined in Windows-1252.
        {"undefined in 1252",
         "\x8D"
         "abc\n",
         Encoding::Windows1250},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvEncoding::detect(c.bytes), c.expected) << c.what;
}

TEST(CsvEncodingTest, DecodesToUtf8WithoutTheByteOrderMark) {
    EXPECT_EQ(CsvEncoding::decode("\xEF\xBB\xBFNume\n", Encoding::Utf8).text, "Nume\n");
    EXPECT_EQ(CsvEncoding::decode("Br\xE3ila;\xBA\n", Encoding::Windows1250).text, "Brăila;ş\n");
    EXPECT_EQ(CsvEncoding::decode("Br\xE3ila;\xBA\n", Encoding::Windows1252).text, "Brãila;º\n");
    const CsvEncoding::Decoded plain = CsvEncoding::decode("Nume\nȘtefan\n", Encoding::Utf8);
    EXPECT_EQ(plain.text, "Nume\nȘtefan\n");
    EXPECT_EQ(plain.problem, "");
    // A genuine replacement character is text like any other.
    EXPECT_EQ(CsvEncoding::decode("a\xEF\xBF\xBD", Encoding::Utf8).problem, "");
}

TEST(CsvEncodingTest, BytesTheEncodingLacksAreRefusedWithTheirLine) {
    struct Case {
        std::string bytes;
        Encoding encoding;
        const char* problem;
    };
    const Case cases[] = {
        {"Nume\nAgro\nBr\xE3ila\n", Encoding::Utf8,
         "Linia 3 nu este text UTF-8 (octetul 0xE3): alegeti codificarea Windows-1250 sau "
         "Windows-1252."},
        // An overlong form is no UTF-8 either.
        {"\xC0\xAF", Encoding::Utf8,
         "Linia 1 nu este text UTF-8 (octetul 0xC0): alegeti codificarea Windows-1250 sau "
         "Windows-1252."},
        {"a\nb\n\x98", Encoding::Windows1250,
         "Linia 3 contine octetul 0x98, care nu este un caracter in Windows-1250."},
        {"a\x81", Encoding::Windows1252,
         "Linia 1 contine octetul 0x81, care nu este un caracter in Windows-1252."},
        // "Nume" saved as "Unicode text" by a spreadsheet.
        {std::string("\xFF\xFEN\0u\0m\0e\0", 10), Encoding::Windows1252,
         "Fisierul contine octeti nuli (linia 1): pare scris in UTF-16. Salvati-l ca CSV in "
         "UTF-8."},
    };
    for (const Case& c : cases) {
        const CsvEncoding::Decoded decoded = CsvEncoding::decode(c.bytes, c.encoding);
        EXPECT_EQ(decoded.problem, c.problem);
        EXPECT_EQ(decoded.text, "");
    }
}

}  // namespace
}  // namespace quorint::test

#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The amount received, in Romanian words, as receipts print it. The words are the program's
// own: lower case, no diacritics, the words of one number glued together ("douazecisiunu") and
// the group words always plural and glued to their count ("unamii"). Receipts already printed
// read this way, so the forms must not be "corrected".
//
// A text that is not an amount gives empty text, and the receipt prints its frame without
// words. An amount text is optional blanks, the whole part in digits (at most 12, it may be
// empty), optionally "." and the decimals in digits, optional blanks. A sign or a thirteenth
// digit is no amount a receipt spells: the words stop at "miliarde", and a receipt states an
// amount received.
class mdlCifreInText {
  public:
    // The whole number in words: "0" gives "zero", "21" "douazecisiunu", "1000" "unamii".
    // Empty text when `digits` (blanks around it allowed) is not at most 12 digits.
    static std::string CifreInText(std::string_view digits);

    // The amount in lei: "12" gives "doisprezece Lei", "1250.05"
    // "unamiidouasutecincizeci Lei si 05 Bani": the decimals stay in figures, as written.
    static std::string SumaInLei(std::string_view amount);

    // The amount in a foreign currency: ("100.00", "EUR") gives "unasuta EUR si 00 Centi",
    // ("7", "USD") "sapte USD".
    static std::string SumaInValuta(std::string_view amount, std::string_view currency);

  private:
    struct Parts {
        std::string words;
        std::string decimals;
    };
    // False when `amount` is not an amount text.
    static bool split(std::string_view amount, Parts& parts);
};

}  // namespace quorint

#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The order of names in every list of the program: the Romanian alphabet
// a ă â b c d e f g h i î j k l m n o p q r s ș t ț u v w x y z, letter case ignored, whatever the
// machine's locale.
//
// Texts are UTF-8. A byte that does not belong to a valid UTF-8 sequence counts as the
// Latin-1 character of that value, so a name carried over from an older single-byte file
// still sorts among its letters.
//
// Texts are compared level by level, the next level only breaking ties of the one before:
// 1. the letters: ș and ş (cedilla) are one letter, as are ț and ţ; other accented Latin
//    letters count as their base letter (é as e, ö as o, ç as c), and a letter followed by
//    combining marks as the precomposed letter (s + comma below is ș); blanks and punctuation
//    come before digits, digits before letters, and the letters of other scripts after the
//    Latin ones, by code point;
// 2. the accents: the plain letter first;
// 3. the case: the small letter first;
// 4. the bytes, so that only identical texts are equal.
class RomanianOrder {
  public:
    // Negative when `a` comes first, zero when the texts are identical, positive when `b` does.
    static int compare(std::string_view a, std::string_view b);
    static bool less(std::string_view a, std::string_view b) { return compare(a, b) < 0; }

    // A byte string whose plain byte order is the order of compare(): sortKey(a) < sortKey(b)
    // exactly when compare(a, b) < 0. Sorting thousands of names costs a key each instead of
    // a full comparison at every step of the sort.
    static std::string sortKey(std::string_view text);
};

}  // namespace quorint

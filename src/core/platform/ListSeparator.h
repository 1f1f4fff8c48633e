#pragma once

namespace quorint {

// The list separator of the user's regional settings, which spreadsheets expect between the
// fields of a delimited file: ";" where the decimal mark is "," (a Romanian system), else ",".
// The program only reads the user's locale, never changes it.
class ListSeparator {
  public:
    static char regional();
    // The rule itself, for a locale whose decimal mark is `decimalMark`.
    static char forDecimalMark(char decimalMark) { return decimalMark == ',' ? ';' : ','; }
};

}  // namespace quorint

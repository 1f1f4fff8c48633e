/*
 * Spells strings of up to twelve decimal digits as Romanian words written without spaces, and
 * spells amounts as those words followed by the decimals as typed and a currency phrase.
 * CifreInText trims and checks the digits and hands them to spell. split trims an amount, cuts it
 * at its first point and checks both sides. SumaInLei and SumaInValuta assemble the phrase from
 * what split returns. Any text that fails the checks yields an empty string.
 */
#include "core/documents/words/mdlCifreInText.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// Four groups of three: billions, millions, thousands and units.
constexpr std::size_t kMaxDigits = 12;
constexpr std::size_t kGroupDigits = 3;

// These forms come before a group word; the units group takes kUnitsFinal instead.
constexpr std::array<const char*, 10> kUnitsInGroup = {"",      "una",  "doua",  "trei", "patru",
                                                       "cinci", "sase", "sapte", "opt",  "noua"};
constexpr std::array<const char*, 10> kUnitsFinal = {"",      "unu",  "doi",   "trei", "patru",
                                                     "cinci", "sase", "sapte", "opt",  "noua"};
// Entries 0 and 1 are empty: a tens digit of 1 is spelled through kTeens instead.
constexpr std::array<const char*, 10> kTens = {"",          "",          "douazeci", "treizeci",
                                               "patruzeci", "cincizeci", "saizeci",  "saptezeci",
                                               "optzeci",   "nouazeci"};
constexpr std::array<const char*, 10> kHundreds = {
    "",          "unasuta",  "douasute",  "treisute", "patrusute",
    "cincisute", "sasesute", "saptesute", "optsute",  "nouasute"};
// Indexed by the units digit that follows a tens digit of 1: "13" reads kTeens[3].
constexpr std::array<const char*, 10> kTeens = {
    "zece",          "unsprezece",  "doisprezece",   "treisprezece", "paisprezece",
    "cincisprezece", "saisprezece", "saptesprezece", "optsprezece",  "nouasprezece"};
// The word of each group above the units, the thousands first.
constexpr std::array<const char*, 3> kGroupWords = {"mii", "milioane", "miliarde"};

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t digitAt(const std::string& digits, std::size_t at) {
    return static_cast<std::size_t>(digits[at] - '0');
}

// The walk over the digits padded to twelve: hundreds, tens and units of each group, a teen
// spoken at its tens position, each group word after a group that holds a non-zero digit.
// `digits` holds at most kMaxDigits digits and nothing else.
std::string spell(std::string_view digits) {
    // Padding to twelve digits makes position modulo three give each digit's role: "1234" becomes
    // "000000001234".
    std::string padded(kMaxDigits - digits.size(), '0');
    padded += digits;

    std::string words;
    // Leading zeros are skipped until the first non-zero digit, so no words or group word come
    // before it.
    bool started = false;
    // Tracks a non-zero digit within the current group, so that 1000000 gets "milioane" but no
    // "mii" for its all-zero thousands group.
    bool groupNonZero = false;
    bool teen = false;
    for (std::size_t at = 0; at < padded.size(); ++at) {
        const std::size_t digit = digitAt(padded, at);
        if (digit != 0) {
            started = true;
            groupNonZero = true;
        }
        if (!started) continue;
        // The count of whole groups after this digit: at position 0 it is (12-0-1)/3 = 3, which
        // picks kGroupWords[2]; within the units group it is 0.
        const std::size_t groupsLeft = (padded.size() - at - 1) / kGroupDigits;
        switch (at % kGroupDigits) {
            case 0:
                words += kHundreds[digit];
                break;
            case 1:
                if (digit == 1) {
                    // The teen is spelled from the next digit, and the flag makes the units
                    // position add nothing.
                    words += kTeens[digitAt(padded, at + 1)];
                    teen = true;
                } else {
                    words += kTens[digit];
                    // "si" joins the tens to a non-zero units digit: "25" gives "douazecisicinci".
                    if (digit != 0 && padded[at + 1] != '0') words += "si";
                    teen = false;
                }
                break;
            default:
                // Tracing "1234": position 8 adds "una" and "mii", then "douasute", "treizeci"
                // with "si", and finally "patru", giving "unamiidouasutetreizecisipatru".
                if (!teen) words += groupsLeft == 0 ? kUnitsFinal[digit] : kUnitsInGroup[digit];
                teen = false;
                if (groupsLeft > 0 && groupNonZero) words += kGroupWords[groupsLeft - 1];
                groupNonZero = false;
                break;
        }
    }
    // All zeros, or an empty string padded to zeros, spell "zero".
    return started ? words : "zero";
}

}  // namespace

std::string mdlCifreInText::CifreInText(std::string_view digits) {
    const std::string_view number = AsciiText::trimBlanks(digits);
    // More than twelve digits, or any character other than a digit, gives an empty string.
    if (number.size() > kMaxDigits || !allDigits(number)) return {};
    return spell(number);
}

bool mdlCifreInText::split(std::string_view amount, Parts& parts) {
    const std::string_view text = AsciiText::trimBlanks(amount);
    // Only the first point splits the text; a second point stays in the decimals and fails the
    // digit check.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (!allDigits(whole) || !allDigits(decimals)) return false;
    // A lone "." is refused; ".50" passes, and its empty whole part spells "zero".
    if (whole.empty() && decimals.empty()) return false;
    // A whole part longer than the speller spells is no amount either.
    parts.words = CifreInText(whole);
    parts.decimals = decimals;
    // Words are empty only when the whole part has more than twelve digits.
    return !parts.words.empty();
}

std::string mdlCifreInText::SumaInLei(std::string_view amount) {
    Parts parts;
    if (!split(amount, parts)) return {};
    // "12.50" gives "doisprezece Lei si 50 Bani"; the decimals are shown as typed, not spelled.
    if (parts.decimals.empty()) return parts.words + " Lei";
    return parts.words + " Lei si " + parts.decimals + " Bani";
}

std::string mdlCifreInText::SumaInValuta(std::string_view amount, std::string_view currency) {
    Parts parts;
    if (!split(amount, parts)) return {};
    std::string text = parts.words + " " + std::string(currency);
    if (parts.decimals.empty()) return text;
    // The fraction is named "Centi" whatever currency name is passed.
    return text + " si " + parts.decimals + " Centi";
}

}  // namespace quorint

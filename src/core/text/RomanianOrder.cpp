/*
 * Orders UTF-8 texts by the Romanian alphabet through collation elements. Elements decodes a text
 * and turns each character, together with the combining marks after a letter, into primary,
 * secondary and tertiary weights. compare() walks both texts once per level, stops at the first
 * level that differs and falls back to the bytes. sortKey() writes all primary weights, then all
 * secondary, then all tertiary, each level ended by three zero bytes, and then the text. Comparing
 * two keys as bytes therefore gives the same order without walking the texts again.
 */
#include "core/text/RomanianOrder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorint {

namespace {

// Primary weights by class: blanks and punctuation, digits, Latin letters, other letters.
constexpr std::uint32_t kDigit = 0x200000;
constexpr std::uint32_t kLetter = 0x300000;
// Punctuation weighs its own code point, which stays below kDigit, so the classes never overlap.
// Other letters reach at most 0x400000 + 0x10FFFF = 0x50FFFF, which still fits the three bytes
// that appendWeight writes.
constexpr std::uint32_t kOtherLetter = 0x400000;

// Markers in the tables below for the letters of the Romanian alphabet that are not plain
// ASCII letters, and for characters that are no letter.
constexpr char kBreveA = '1';
constexpr char kCircumflexA = '2';
constexpr char kCircumflexI = '3';
constexpr char kCommaS = '4';
constexpr char kCommaT = '5';
// latinLetter() returns nothing for this entry, so such a sign goes on to isPunctuationOrSymbol().
constexpr char kNoLetter = '.';

// U+00C0..U+00FF and U+0100..U+017F: the base letter of each character.
constexpr std::string_view kLatin1 =
    "aa2aaaaceeeeii3idnooooo.ouuuuyts"
    "aa2aaaaceeeeii3idnooooo.ouuuuyty";
constexpr std::string_view kLatinExtendedA =
    "aa11aacccccccc"
    "ddddeeeeeeeeee"
    "gggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrr"
    "ssss44ss55ttttuuuuuuuuuuuuwwyyyzzzzzzs";

// latinLetter() indexes by offset from the block start, so each table needs one entry per code
// point of its 64- or 128-code-point block.
static_assert(kLatin1.size() == 0x40 && kLatinExtendedA.size() == 0x80);

// Zero is the plain weight at the two lower levels: no accent, and a small letter.
struct Element {
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    std::uint32_t tertiary = 0;
};

// base is 'a'-'z' or one of the Romanian markers; upper decides the tertiary weight.
struct Letter {
    char base;
    bool upper;
};

// Ranks run a=0, ă=1, â=2, b=3 ... i=10, î=11, j=12 ... s=21, ș=22, t=23, ț=24, u=25 ... z=30.
std::uint32_t rankOf(char letter) {
    switch (letter) {
        case kBreveA:
            return 1;
        case kCircumflexA:
            return 2;
        case kCircumflexI:
            return rankOf('i') + 1;
        case kCommaS:
            return rankOf('s') + 1;
        case kCommaT:
            return rankOf('t') + 1;
        default:
            break;
    }
    // Each Romanian letter takes its place right after its base letter.
    const auto plain = static_cast<std::uint32_t>(letter - 'a');
    // Each Romanian letter before this one adds a slot: 'j' is 9 + 2 (ă, â) + 1 (î) = 12.
    return plain + (letter > 'a' ? 2u : 0u) + (letter > 'i' ? 1u : 0u) + (letter > 's' ? 1u : 0u) +
           (letter > 't' ? 1u : 0u);
}

// The parity of the capitals flips where the pairs of the block shift. U+0138, U+0149 and U+017F
// fall in no range and count as small.
bool upperInLatinExtendedA(char32_t cp) {
    if (cp <= 0x137) return cp % 2 == 0;
    if (cp >= 0x139 && cp <= 0x148) return cp % 2 == 1;
    if (cp >= 0x14A && cp <= 0x177) return cp % 2 == 0;
    if (cp == 0x178) return true;
    if (cp >= 0x179 && cp <= 0x17E) return cp % 2 == 1;
    return false;
}

std::optional<Letter> latinLetter(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return Letter{static_cast<char>(cp), false};
    if (cp >= 'A' && cp <= 'Z') return Letter{static_cast<char>(cp - 'A' + 'a'), true};
    if (cp >= 0xC0 && cp <= 0xFF) {
        const char base = kLatin1[cp - 0xC0];
        if (base == kNoLetter) return std::nullopt;
        // Capitals of this block end at U+00DE; from U+00DF on, every letter counts as small.
        return Letter{base, cp <= 0xDE};
    }
    if (cp >= 0x100 && cp <= 0x17F) {
        return Letter{kLatinExtendedA[cp - 0x100], upperInLatinExtendedA(cp)};
    }
    // Ș ș Ț ț, with the capitals on even code points.
    if (cp >= 0x218 && cp <= 0x21B) return Letter{cp <= 0x219 ? kCommaS : kCommaT, cp % 2 == 0};
    return std::nullopt;
}

// The markers '1'-'5' are consecutive, so this range holds exactly the five Romanian letters.
bool isRomanianLetter(char base) { return base >= kBreveA && base <= kCommaT; }

// Ş ş Ţ ţ: the forms older fonts and keyboards wrote for ș and ț.
bool isCedillaForm(char32_t cp) { return cp == 0x15E || cp == 0x15F || cp == 0x162 || cp == 0x163; }

// U+0300-U+036F, the Combining Diacritical Marks block.
bool isCombiningMark(char32_t cp) { return cp >= 0x300 && cp <= 0x36F; }

// weigh() tests letters and digits first, so only other code points reach this test. Every range
// here stays below kDigit.
bool isPunctuationOrSymbol(char32_t cp) {
    return cp < 0xC0 || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x2BFF) ||
           (cp >= 0x3000 && cp <= 0x303F);
}

// The Romanian letter a base letter and a combining mark make, if any.
char combined(char base, char32_t mark) {
    // A mark that makes no Romanian letter returns base unchanged, which weigh() reads as "not
    // combined".
    if (base == 'a' && mark == 0x306) return kBreveA;
    if (base == 'a' && mark == 0x302) return kCircumflexA;
    if (base == 'i' && mark == 0x302) return kCircumflexI;
    if (base == 's' && (mark == 0x326 || mark == 0x327)) return kCommaS;
    if (base == 't' && (mark == 0x326 || mark == 0x327)) return kCommaT;
    return base;
}

// Walks a text one collation element at a time.
class Elements {
  public:
    // Keeps only a view, so the text must outlive the walk.
    explicit Elements(std::string_view text) : text_(text) {}

    // Returns nothing once the text is used up. Each call leaves pos_ after the element and after
    // any marks that weigh() took with it.
    std::optional<Element> next() {
        while (pos_ < text_.size()) {
            const char32_t cp = decode();
            if (isCombiningMark(cp)) continue;  // one that follows no letter weighs nothing
            return weigh(cp);
        }
        return std::nullopt;
    }

  private:
    unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }

    // The defaults admit any continuation byte. decode() narrows the range of the second byte to
    // refuse overlong forms, surrogates and code points beyond U+10FFFF.
    bool continuation(std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) const {
        return at < text_.size() && byte(at) >= low && byte(at) <= high;
    }

    // The next code point; an invalid byte stands for its Latin-1 character.
    char32_t decode() {
        const unsigned char lead = byte(pos_);
        std::size_t length = 1;
        // An invalid lead byte, or one whose continuation bytes fail the checks, stays one byte
        // long with its own value: a lone byte E9 reads as U+00E9.
        char32_t cp = lead;
        // The leads C0 and C1 could only start overlong forms, so they start no sequence.
        if (lead >= 0xC2 && lead <= 0xDF && continuation(pos_ + 1)) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF &&
                   continuation(pos_ + 1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                   continuation(pos_ + 2)) {
            length = 3;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4 &&
                   continuation(pos_ + 1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                   continuation(pos_ + 2) && continuation(pos_ + 3)) {
            length = 4;
            cp = lead & 0x07u;
        }
        // Example: C4 83 gives (0x04 << 6) | 0x03 = 0x103, which is ă.
        for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (byte(pos_ + i) & 0x3Fu);
        pos_ += length;
        return cp;
    }

    Element weigh(char32_t cp) {
        Element element;
        const std::optional<Letter> letter = latinLetter(cp);
        if (letter) {
            char base = letter->base;
            // ș and ț with the comma, and the other Romanian letters, weigh 0 at the accent level.
            // ş and ţ with the cedilla, and every other accented letter, carry their code point,
            // so they sort after the plain form that has the same primary weight.
            const bool plain = cp < 0x80 || (isRomanianLetter(base) && !isCedillaForm(cp));
            element.secondary = plain ? 0 : static_cast<std::uint32_t>(cp);
            while (pos_ < text_.size()) {
                const std::size_t start = pos_;
                const char32_t mark = decode();
                if (!isCombiningMark(mark)) {
                    // This code point is no mark: pos_ steps back so that next() reads it as its
                    // own element.
                    pos_ = start;
                    break;
                }
                const char made = combined(base, mark);
                // A mark that makes a Romanian letter changes the base. Otherwise the first mark
                // after a letter with no accent weight becomes its accent weight, so e followed by
                // U+0301 sorts after a plain e.
                if (made != base) {
                    base = made;
                } else if (element.secondary == 0) {
                    element.secondary = static_cast<std::uint32_t>(mark);
                }
            }
            // The base is weighed after its marks, so s followed by U+0326 ranks as ș.
            element.primary = kLetter + rankOf(base);
            element.tertiary = letter->upper ? 1 : 0;
        } else if (cp >= '0' && cp <= '9') {
            element.primary = kDigit + static_cast<std::uint32_t>(cp - '0');
        } else if (isPunctuationOrSymbol(cp)) {
            // A blank weighs 0x20 and "0" weighs 0x200000, so blanks and punctuation come before
            // digits.
            element.primary = static_cast<std::uint32_t>(cp);
        } else {
            // Letters of other scripts, and any code point not caught above, come after every
            // Latin letter, by code point.
            element.primary = kOtherLetter + static_cast<std::uint32_t>(cp);
        }
        return element;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Walks both texts afresh for one level, reached through a pointer to an Element member. When one
// text runs out first, it sorts first: "ab" comes before "abc".
int compareLevel(std::string_view a, std::string_view b, std::uint32_t Element::*level) {
    Elements left(a);
    Elements right(b);
    for (;;) {
        const std::optional<Element> x = left.next();
        const std::optional<Element> y = right.next();
        if (!x || !y) return x ? 1 : (y ? -1 : 0);
        if ((*x).*level != (*y).*level) return (*x).*level < (*y).*level ? -1 : 1;
    }
}

// A weight as three bytes, most significant first, raised by one so that three zero bytes can
// end a level: a text whose elements run out first then sorts first, as compareLevel() has it.
void appendWeight(std::string& key, std::uint32_t weight) {
    // Example: 'b' weighs 0x300000 + 3; raised to 0x300004, it becomes the bytes 30 00 04.
    const std::uint32_t raised = weight + 1;
    key += static_cast<char>((raised >> 16) & 0xFFu);
    key += static_cast<char>((raised >> 8) & 0xFFu);
    key += static_cast<char>(raised & 0xFFu);
}

}  // namespace

std::string RomanianOrder::sortKey(std::string_view text) {
    std::vector<Element> elements;
    Elements walk(text);
    while (const std::optional<Element> element = walk.next()) elements.push_back(*element);

    std::string key;
    // Nine bytes per element (three levels of three bytes), nine more for the three terminators,
    // then the text itself.
    key.reserve(elements.size() * 9 + 9 + text.size());
    for (std::uint32_t Element::*level :
         {&Element::primary, &Element::secondary, &Element::tertiary}) {
        for (const Element& element : elements) appendWeight(key, element.*level);
        // The terminator also keeps the levels apart, so the primary run of one key is never
        // compared with the secondary weights of the other.
        key.append(3, '\0');
    }
    // The text comes last, as the byte level. Both this key and compare() compare char through
    // char_traits, which orders bytes as unsigned.
    key.append(text);
    return key;
}

int RomanianOrder::compare(std::string_view a, std::string_view b) {
    for (std::uint32_t Element::*level :
         {&Element::primary, &Element::secondary, &Element::tertiary}) {
        // Each level walks both texts again; the first level that differs decides.
        if (const int order = compareLevel(a, b, level); order != 0) return order;
    }
    // Only identical texts reach 0; any other result is brought to -1 or 1.
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

}  // namespace quorint

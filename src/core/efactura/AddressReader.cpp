/*
 * Splits a freely typed address at commas, semicolons and line breaks into parts, folds each part
 * to lower-case ASCII and cuts it into words, then sorts the parts by their first word into
 * sector, street and place parts. countyCode matches one folded field against the county table by
 * code, by letters-only key or by old spelling. read tries the county field first, then marked or
 * trailing place parts. In Bucharest the city is the sector; elsewhere it is the first
 * locality-marked place, else the last place left. The parts taken as neither city nor county go
 * back into the street, in address order.
 */
#include "core/efactura/AddressReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <vector>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// The code is stored without "RO-"; countyCode adds the prefix on every match.
struct County {
    std::string_view code;
    // Folded, letters only: the key a field is compared with.
    std::string_view key;
};

// A key must equal the whole letters-only text after the prefix words, so "Bistrita-Nasaud"
// matches "bistritanasaud" but "Cluj jud" matches nothing; only Bucharest is tested by prefix.
constexpr std::array<County, 42> kCounties{{
    {"AB", "alba"},
    {"AG", "arges"},
    {"AR", "arad"},
    {"B", "bucuresti"},
    {"BC", "bacau"},
    {"BH", "bihor"},
    {"BN", "bistritanasaud"},
    {"BR", "braila"},
    {"BT", "botosani"},
    {"BV", "brasov"},
    {"BZ", "buzau"},
    {"CJ", "cluj"},
    {"CL", "calarasi"},
    {"CS", "carasseverin"},
    {"CT", "constanta"},
    {"CV", "covasna"},
    {"DB", "dambovita"},
    {"DJ", "dolj"},
    {"GJ", "gorj"},
    {"GL", "galati"},
    {"GR", "giurgiu"},
    {"HD", "hunedoara"},
    {"HR", "harghita"},
    {"IF", "ilfov"},
    {"IL", "ialomita"},
    {"IS", "iasi"},
    {"MH", "mehedinti"},
    {"MM", "maramures"},
    {"MS", "mures"},
    {"NT", "neamt"},
    {"OT", "olt"},
    {"PH", "prahova"},
    {"SB", "sibiu"},
    {"SJ", "salaj"},
    {"SM", "satumare"},
    {"SV", "suceava"},
    {"TL", "tulcea"},
    {"TM", "timis"},
    {"TR", "teleorman"},
    {"VL", "valcea"},
    {"VN", "vrancea"},
    {"VS", "vaslui"},
}};

// Spellings of before the 1993 reform, with "î" inside words, still on stamps and old records.
constexpr std::array<County, 2> kOldSpellings{{
    {"DB", "dimbovita"},
    {"VL", "vilcea"},
}};

// Words that open a county field or part and say nothing of which county it is.
constexpr std::array<std::string_view, 6> kCountyPrefixes{"jud",        "judet", "judetul",
                                                          "municipiul", "mun",   "romania"};
// Words that mark the part naming the locality.
constexpr std::array<std::string_view, 11> kLocalityPrefixes{
    "mun",    "municipiul", "oras",  "orasul", "or",         "com",
    "comuna", "sat",        "satul", "loc",    "localitatea"};
// Words that open a part of the street address: street kinds, number, building, postal code.
constexpr std::array<std::string_view, 44> kStreetWords{
    "str",   "strada",  "bd",      "bld",        "blvd",         "bdul",  "b-dul",  "bulevardul",
    "calea", "cal",     "sos",     "soseaua",    "sosea",        "aleea", "ale",    "al",
    "piata", "pta",     "splaiul", "spl",        "intrarea",     "intr",  "drumul", "nr",
    "numar", "numarul", "bl",      "bloc",       "blocul",       "sc",    "scara",  "et",
    "etaj",  "etajul",  "ap",      "apartament", "apartamentul", "cam",   "camera", "cod",
    "cp",    "km",      "lot",     "parter"};

// Exact comparison of whole words, so `word` must already be folded and lowered, as the lists are.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The two-byte UTF-8 forms of ă â î ș ş ț ţ and their capitals, with their base letters.
struct Fold {
    unsigned char lead;
    unsigned char trail;
    char letter;
};
// folded looks pairs of bytes up here; a pair not in the table is copied byte by byte, so other
// UTF-8 letters pass through and lettersOnly later drops them.
constexpr std::array<Fold, 14> kFolds{{
    {0xC4, 0x83, 'a'},
    {0xC4, 0x82, 'a'},  // ă Ă
    {0xC3, 0xA2, 'a'},
    {0xC3, 0x82, 'a'},  // â Â
    {0xC3, 0xAE, 'i'},
    {0xC3, 0x8E, 'i'},  // î Î
    {0xC8, 0x99, 's'},
    {0xC8, 0x98, 's'},  // ș Ș
    {0xC5, 0x9F, 's'},
    {0xC5, 0x9E, 's'},  // ş Ş
    {0xC8, 0x9B, 't'},
    {0xC8, 0x9A, 't'},  // ț Ț
    {0xC5, 0xA3, 't'},
    {0xC5, 0xA2, 't'},  // ţ Ţ
}};

// Runs of separators give no empty words: "jud.  Cluj" gives "jud" and "cluj". Hyphens and digits
// stay inside a word ("b-dul", "nr12").
std::vector<std::string> wordsOf(std::string_view folded) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : folded) {
        if (c == ' ' || c == '.' || c == '\t' || c == ':') {
            if (!word.empty()) words.push_back(std::move(word));
            // Cleared after the move because a moved-from string is left in an unspecified state.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Digits, hyphens and any byte not folded are dropped, so "Satu Mare" gives "satumare" and
// "Caras-Severin" gives "carasseverin".
std::string lettersOnly(const std::vector<std::string>& words, std::size_t from) {
    std::string key;
    for (std::size_t i = from; i < words.size(); ++i) {
        for (const char c : words[i]) {
            if (c >= 'a' && c <= 'z') key += c;
        }
    }
    return key;
}

// The text after the first word and the dots and blanks that follow it.
std::string_view afterFirstWord(std::string_view text) {
    // Works on the typed text, so "Mun. Ploiesti" gives "Ploiesti" with its case and diacritics
    // kept; a part that is only the prefix gives empty text.
    std::size_t i = 0;
    while (i < text.size() && text[i] != ' ' && text[i] != '.') ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '.')) ++i;
    return text.substr(i);
}

// The sector of Bucharest a text names, 0 when none.
int sectorOf(std::string_view folded) {
    // "sect" must not follow a letter and the digit must be 1 to 6 with no digit after it, so
    // "sect.3" and "sectorul 3" match but "insect 3" and "sector 12" do not. The text must already
    // be folded.
    static const std::regex kSector(R"((^|[^a-z])sect(orul|or)?\.?\s*([1-6])([^0-9]|$))");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(folded.begin(), folded.end(), match, kSector)) return 0;
    // Group 3 is one character, a digit from 1 to 6.
    return match[3].str()[0] - '0';
}

struct Part {
    std::string text;
    std::string folded;
    std::vector<std::string> words;
};

// An empty word list counts as street, so every part that reaches the place list has a first word,
// which markedCounty and the city search rely on.
bool isStreetPart(const Part& part) {
    if (part.words.empty()) return true;
    const std::string& first = part.words.front();
    if (first[0] >= '0' && first[0] <= '9') return true;
    if (among(kStreetWords, first)) return true;
    // "nr12", "bl33b": a street word glued to its number.
    for (const std::string_view word : {"nr", "bl", "ap", "et", "sc"}) {
        if (first.size() > word.size() && first.starts_with(word) && first[word.size()] >= '0' &&
            first[word.size()] <= '9') {
            return true;
        }
    }
    // A part with no letter at all, such as "12-14" or "-", also goes to the street.
    return part.folded.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
}

// "Sector" alone names no number and falls through to the other tests.
bool startsWithSector(const Part& part) {
    return !part.words.empty() && part.words.front().starts_with("sect") &&
           sectorOf(part.folded) != 0;
}

std::string joined(const std::vector<const Part*>& parts) {
    std::string text;
    for (const Part* part : parts) {
        if (!text.empty()) text += ", ";
        text += part->text;
    }
    return text;
}

}  // namespace

// Looks two bytes ahead for a folded letter before copying one byte: "IAŞI" gives "IA", then 's'
// for the pair, then "I", and lowering gives "iasi".
std::string AddressReader::folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            const auto fold = std::find_if(kFolds.begin(), kFolds.end(), [&](const Fold& f) {
                return f.lead == lead && f.trail == trail;
            });
            if (fold != kFolds.end()) {
                out += fold->letter;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return AsciiText::lower(out);
}

std::string AddressReader::countyCode(std::string_view county) {
    const std::string fold = folded(AsciiText::trimWhitespace(county));
    std::vector<std::string> words = wordsOf(fold);
    if (words.empty()) return {};
    // "RO-CJ", "CJ", "B": the code itself.
    std::string code = AsciiText::upper(fold);
    if (code.starts_with("RO-")) code.erase(0, 3);
    for (const County& known : kCounties) {
        if (code == known.code) return "RO-" + std::string(known.code);
    }
    std::size_t from = 0;
    while (from < words.size() && among(kCountyPrefixes, words[from])) ++from;
    std::string key = lettersOnly(words, from);
    // "Bucuresti Sector 3", "Mun. Bucuresti, sect. 2".
    if (key.starts_with("bucuresti") || key == "bucharest") return "RO-B";
    for (const County& known : kCounties) {
        if (key == known.key) return "RO-" + std::string(known.code);
    }
    for (const County& old : kOldSpellings) {
        if (key == old.key) return "RO-" + std::string(old.code);
    }
    return {};
}

AddressReader::Read AddressReader::read(std::string_view address, std::string_view county) {
    std::vector<Part> parts;
    std::size_t start = 0;
    // `<=` lets the text after the last separator be read; start then passes the size and the loop
    // ends. Blank parts are dropped.
    while (start <= address.size()) {
        std::size_t end = address.find_first_of(",;\n", start);
        if (end == std::string_view::npos) end = address.size();
        const std::string_view text = AsciiText::trimWhitespace(address.substr(start, end - start));
        if (!text.empty()) {
            Part part{std::string(text), folded(text), {}};
            part.words = wordsOf(part.folded);
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }

    Read read;
    read.county = countyCode(county);
    // The parts that may name the city or the county, in address order.
    std::vector<const Part*> places;
    std::vector<const Part*> street;
    // The county field's sector is overridden by each later part that opens with a sector word.
    int sector = sectorOf(folded(county));
    for (const Part& part : parts) {
        if (startsWithSector(part)) {
            sector = sectorOf(part.folded);
        } else if (isStreetPart(part)) {
            street.push_back(&part);
        } else if (part.words.size() == 1 && part.words.front() == "romania") {
            continue;
        } else {
            places.push_back(&part);
        }
    }
    // Only when nothing gave a sector does any part naming one count ("Str. X 5 sector 2"), the
    // last found winning.
    if (sector == 0) {
        for (const Part& part : parts) {
            if (const int named = sectorOf(part.folded); named != 0) sector = named;
        }
    }

    // "mun" and "municipiul" also open city parts ("Mun. Ploiesti"), so they do not mark a county
    // here.
    const auto markedCounty = [](const Part* part) {
        return among(kCountyPrefixes, part->words.front()) && part->words.front() != "mun" &&
               part->words.front() != "municipiul";
    };
    if (read.county.empty()) {
        for (const Part* part : places) {
            if (markedCounty(part) || countyCode(part->text) == "RO-B") {
                read.county = countyCode(part->text);
                // The scan goes on past a marked part that names no known county.
                if (!read.county.empty()) break;
            }
        }
        // "…, Cluj-Napoca, Cluj": a last part naming a county after the city.
        if (read.county.empty() && places.size() >= 2) {
            // Needs two places, so a lone place stays the city rather than being read as the
            // county.
            read.county = countyCode(places.back()->text);
            if (!read.county.empty()) places.pop_back();
        }
    }
    // Parts that only name the county are neither city nor street.
    std::erase_if(places, [&](const Part* part) {
        return (markedCounty(part) || read.county == "RO-B") && !read.county.empty() &&
               countyCode(part->text) == read.county;
    });

    // Bucharest keeps no place as city: all go to the street, and the city stays empty without a
    // sector.
    if (read.county == "RO-B") {
        if (sector != 0) read.city = "SECTOR" + std::to_string(sector);
        street.insert(street.end(), places.begin(), places.end());
    } else {
        const auto marked = std::find_if(places.begin(), places.end(), [](const Part* part) {
            return among(kLocalityPrefixes, part->words.front());
        });
        const auto city =
            marked != places.end() ? marked : (places.empty() ? places.end() : places.end() - 1);
        if (city != places.end()) {
            read.city = std::string(among(kLocalityPrefixes, (*city)->words.front())
                                        ? afterFirstWord((*city)->text)
                                        : (*city)->text);
            places.erase(city);
        }
        street.insert(street.end(), places.begin(), places.end());
    }
    // Back in address order.
    std::sort(street.begin(), street.end());
    read.street = joined(street);
    // When every part was city, county or sector, the street is the whole trimmed address.
    if (read.street.empty()) read.street = std::string(AsciiText::trimWhitespace(address));
    return read;
}

}  // namespace quorint

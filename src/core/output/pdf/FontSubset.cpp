/*
 * Collects the glyph indexes a document draws from one face, each with the character it first
 * drew. They are kept in a map ordered by glyph, and each output is built from that map: a tag
 * hashed from the face's name and the map, the /W width array, a ToUnicode CMap, and the font
 * program that the face cuts down to those glyphs. Since all of them read the same map, they agree
 * only when taken after the last call to use.
 */
#include "core/output/pdf/FontSubset.h"

#include <array>
#include <cstdint>

#include "core/output/pdf/TrueTypeFont.h"

namespace quorint {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendHex16(std::string& out, std::uint32_t value) {
    // Four hex digits, most significant first: 0x1F gives 001F. Bits above the low 16 are not
    // written.
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

std::string utf16(char32_t codePoint) {
    std::string hex;
    // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives D83D
    // and then DE00.
    if (codePoint >= 0x10000) {
        const std::uint32_t rest = static_cast<std::uint32_t>(codePoint) - 0x10000;
        appendHex16(hex, 0xD800 + (rest >> 10));
        appendHex16(hex, 0xDC00 + (rest & 0x3FF));
    } else {
        appendHex16(hex, static_cast<std::uint32_t>(codePoint));
    }
    return hex;
}

}  // namespace

void FontSubset::use(std::uint16_t glyph, char32_t codePoint) {
    // try_emplace leaves the character of a glyph already recorded unchanged.
    characters_.try_emplace(glyph, codePoint);
}

std::string FontSubset::tag() const {
    // FNV-1a over the face's name and the glyphs.
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    for (const char c : face_->postScriptName()) mix(static_cast<unsigned char>(c));
    for (const auto& [glyph, codePoint] : characters_) {
        mix(glyph);
        mix(codePoint);
    }
    std::string tag;
    // Six base-26 digits of the hash, least significant first, written as capitals.
    for (int i = 0; i < 6; ++i) {
        tag.push_back(static_cast<char>('A' + hash % 26));
        hash /= 26;
    }
    return tag + "+";
}

std::string FontSubset::widths() const {
    std::string out = "[";
    int previous = -2;
    for (const auto& entry : characters_) {
        const std::uint16_t glyph = entry.first;
        // previous starts at -2, so the first glyph opens a run even when it is glyph 0. Glyphs 3,
        // 4 and 7 give "[ 3 [w w] 7 [w] ]".
        if (glyph != previous + 1) {
            if (previous >= 0) out += "]";
            out += " " + std::to_string(glyph) + " [";
        } else {
            out += " ";
        }
        out += std::to_string(face_->advance(glyph));
        previous = glyph;
    }
    if (previous >= 0) out += "]";
    return out + " ]";
}

std::string FontSubset::toUnicode() const {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most 100 entries to a block.
    auto entry = characters_.begin();
    while (entry != characters_.end()) {
        std::string block;
        int count = 0;
        // Each block holds up to 100 pairs and is preceded by its own count.
        for (; entry != characters_.end() && count < 100; ++entry, ++count) {
            block += "<";
            appendHex16(block, entry->first);
            block += "> <" + utf16(entry->second) + ">\n";
        }
        out += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::vector<std::uint16_t> FontSubset::glyphs() const {
    std::vector<std::uint16_t> used;
    used.reserve(characters_.size());
    for (const auto& entry : characters_) used.push_back(entry.first);
    return used;
}

std::string FontSubset::program() const {
    const std::vector<std::uint16_t> used = glyphs();
    return face_->subset(std::set<std::uint16_t>(used.begin(), used.end()));
}

}  // namespace quorint

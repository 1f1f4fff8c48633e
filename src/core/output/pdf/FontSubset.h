#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorint {

class TrueTypeFont;

// The glyphs of one face that one document draws, and what the PDF needs to embed just those:
// the subset's tag, its widths, the map back to the characters for copying and searching, and
// the font program. Built anew for every document; the face is shared.
class FontSubset {
  public:
    explicit FontSubset(const TrueTypeFont& face) : face_(&face) {}

    const TrueTypeFont& face() const { return *face_; }
    // Records that `glyph` draws `codePoint`; the first character drawn with a glyph is the one
    // copied back from it.
    void use(std::uint16_t glyph, char32_t codePoint);
    bool empty() const { return characters_.empty(); }

    // Six capitals followed by "+", the same for the same face and glyphs, so that a document
    // written twice is the same file.
    std::string tag() const;
    // The /W array of a CIDFontType2 font: runs of consecutive glyphs with their widths.
    std::string widths() const;
    // A ToUnicode CMap from glyph indexes (two-byte codes) to UTF-16BE.
    std::string toUnicode() const;
    // The glyphs used, in index order.
    std::vector<std::uint16_t> glyphs() const;
    // The face cut down to the glyphs used, uncompressed.
    std::string program() const;

  private:
    const TrueTypeFont* face_;
    std::map<std::uint16_t, char32_t> characters_;
};

}  // namespace quorint

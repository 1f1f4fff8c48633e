#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/text/FontMetricTables.h"

struct hb_face_t;
struct hb_font_t;

namespace quorint {

// A TrueType face read once and kept: its character map, advance widths, the figures of its
// PDF font descriptor, and the subsetter that cuts a document's glyphs out of it. Safe to share
// between threads once built.
class TrueTypeFont {
  public:
    // Reads the face; std::runtime_error when the file cannot be read or holds no TrueType face.
    explicit TrueTypeFont(const std::filesystem::path& file);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // The Liberation face metric-compatible with Arial, Times New Roman or Courier New in that
    // style (0 regular, 1 bold, 2 italic, 3 bold italic), found by its family name through
    // fontconfig on first use and kept for the life of the program. std::runtime_error naming
    // the face, the places searched and the package when it is not installed.
    static const TrueTypeFont& liberation(FontMetricTables::Family family, int style);
    // Where the face is looked for when fontconfig does not find it: the folders the Debian
    // packages fonts-liberation and fonts-liberation2 install into.
    static std::vector<std::filesystem::path> liberationFolders();

    // Glyph of a character; 0 (.notdef) when the face has none.
    std::uint16_t glyph(char32_t codePoint) const;
    // Advance width in thousandths of the text size, rounded as the metric tables are.
    int advance(std::uint16_t glyph) const;

    const std::string& postScriptName() const { return postScriptName_; }
    // Descriptor figures in thousandths of the text size.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int capHeight() const { return capHeight_; }
    const std::array<int, 4>& boundingBox() const { return boundingBox_; }
    int italicAngle() const { return italicAngle_; }
    bool fixedPitch() const { return fixedPitch_; }
    bool serif() const { return serif_; }
    bool bold() const { return bold_; }

    // A font program holding only these glyphs (and the ones they are built from), each at its
    // own glyph index, so that text written with this face's indexes draws with the subset.
    std::string subset(const std::set<std::uint16_t>& glyphs) const;

  private:
    struct FaceDeleter {
        void operator()(hb_face_t* face) const;
    };
    struct FontDeleter {
        void operator()(hb_font_t* font) const;
    };

    std::unique_ptr<hb_face_t, FaceDeleter> face_;
    std::unique_ptr<hb_font_t, FontDeleter> font_;
    std::vector<std::uint16_t> advances_;
    // Glyphs of U+0000 to U+02FF, the letters printed almost always, without a lookup.
    std::array<std::uint16_t, 0x300> latin_{};
    std::string postScriptName_;
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    std::array<int, 4> boundingBox_{};
    int italicAngle_ = 0;
    bool fixedPitch_ = false;
    bool serif_ = false;
    bool bold_ = false;
};

}  // namespace quorint

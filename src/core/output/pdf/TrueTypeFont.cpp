/*
 * Loads a TrueType face through HarfBuzz and reads, once, what PDF text needs: each glyph's
 * advance, the ascent, descent, cap height and bounding box in thousandths of an em, plus bold,
 * italic angle, fixed pitch and serif flags. It also builds a PostScript name that is usable as a
 * PDF name. Glyphs for code points below latin_'s size are looked up into a table once; others go
 * to HarfBuzz on each call. liberation finds a Liberation face by family and style and keeps one
 * loaded face per pair for the process. subset cuts the face down to a document's glyphs and keeps
 * their indexes.
 */
#include "core/output/pdf/TrueTypeFont.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/output/pdf/FontFinder.h"

namespace quorint {

namespace {

// Big-endian fields of a font table, 0 past its end.
class TableBytes {
  public:
    // The table is referenced, so its bytes live until the destructor releases them. A missing
    // table has length 0, so every read of it gives 0.
    TableBytes(hb_face_t* face, hb_tag_t tag) : blob_(hb_face_reference_table(face, tag)) {
        unsigned length = 0;
        data_ = hb_blob_get_data(blob_, &length);
        length_ = length;
    }
    ~TableBytes() { hb_blob_destroy(blob_); }
    TableBytes(const TableBytes&) = delete;
    TableBytes& operator=(const TableBytes&) = delete;

    std::uint32_t u16(std::size_t at) const {
        if (at + 2 > length_) return 0;
        return (byte(at) << 8) | byte(at + 1);
    }
    // Two's complement: 0xFFFF gives -1 and 0x8000 gives -32768.
    int s16(std::size_t at) const {
        const std::uint32_t value = u16(at);
        return value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
    }
    // u16 gives at most 0xFFFF, so shifting it into the high half loses nothing.
    std::uint32_t u32(std::size_t at) const { return (u16(at) << 16) | u16(at + 2); }
    std::uint32_t u8(std::size_t at) const { return at < length_ ? byte(at) : 0; }
    bool empty() const { return length_ == 0; }

  private:
    // Called only after the bounds checks in u16 and u8.
    std::uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(data_[at]); }

    hb_blob_t* blob_;
    const char* data_ = nullptr;
    std::size_t length_ = 0;
};

struct FaceFile {
    // The family as fontconfig names it, and the stem of its files in the Debian packages.
    const char* family;
    const char* stem;
};

const FaceFile& faceFile(FontMetricTables::Family family) {
    static const FaceFile kSerif{"Liberation Serif", "LiberationSerif"};
    static const FaceFile kMono{"Liberation Mono", "LiberationMono"};
    static const FaceFile kNarrow{"Liberation Sans Narrow", "LiberationSansNarrow"};
    static const FaceFile kSans{"Liberation Sans", "LiberationSans"};
    switch (family) {
        case FontMetricTables::Family::TimesNewRoman:
            return kSerif;
        case FontMetricTables::Family::CourierNew:
            return kMono;
        case FontMetricTables::Family::ArialNarrow:
            return kNarrow;
        // Any family not listed above gets Liberation Sans.
        default:
            return kSans;
    }
}

// The style as fontconfig names it, then as the file names spell it.
constexpr std::array<const char*, 4> kStyleNames = {"Regular", "Bold", "Italic", "Bold Italic"};
// Both arrays are indexed by the same style number, 0 to 3.
constexpr std::array<const char*, 4> kStyleFiles = {"Regular", "Bold", "Italic", "BoldItalic"};

// fontconfig is asked first, and the fixed folders are tried only when it knows no such face;
// Liberation Mono in style 1 is looked for as LiberationMono-Bold.ttf.
std::filesystem::path findFace(const FaceFile& face, std::size_t style) {
    if (auto found = FontFinder::trueType(face.family, kStyleNames[style])) return *found;
    const std::string fileName = std::string(face.stem) + "-" + kStyleFiles[style] + ".ttf";
    std::string searched;
    for (const auto& folder : TrueTypeFont::liberationFolders()) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(folder / fileName, ignored)) return folder / fileName;
        // The paths tried are collected only for the error message.
        searched += (searched.empty() ? "" : ", ") + (folder / fileName).string();
    }
    throw std::runtime_error("font " + std::string(face.family) + " " + kStyleNames[style] +
                             " found neither by fontconfig nor as " + searched +
                             ": install the package fonts-liberation");
}

}  // namespace

void TrueTypeFont::FaceDeleter::operator()(hb_face_t* face) const { hb_face_destroy(face); }

void TrueTypeFont::FontDeleter::operator()(hb_font_t* font) const { hb_font_destroy(font); }

TrueTypeFont::TrueTypeFont(const std::filesystem::path& file) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (blob == nullptr) {
        throw std::runtime_error("cannot read font file " + file.string());
    }
    face_.reset(hb_face_create(blob, 0));
    // The face holds its own reference to the blob, so the local one is released here.
    hb_blob_destroy(blob);
    const unsigned glyphCount = hb_face_get_glyph_count(face_.get());
    const unsigned upem = hb_face_get_upem(face_.get());
    const TableBytes head(face_.get(), HB_TAG('h', 'e', 'a', 'd'));
    // A face without glyphs, a head table or a glyf table is refused, so outlines in CFF are not
    // accepted.
    if (glyphCount == 0 || head.empty() ||
        TableBytes(face_.get(), HB_TAG('g', 'l', 'y', 'f')).empty()) {
        throw std::runtime_error("no TrueType face in " + file.string());
    }

    font_.reset(hb_font_create(face_.get()));
    hb_font_t* font = font_.get();
    // Scaling the font to its own units per em makes HarfBuzz answer in font units, which
    // thousandths then converts: an advance of 1229 in 2048 units gives 600.
    hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
    const auto thousandths = [upem](long value) {
        return static_cast<int>(std::lround(static_cast<double>(value) * 1000.0 / upem));
    };
    advances_.resize(glyphCount);
    // Every glyph's advance is stored up front so that advance() needs no HarfBuzz call.
    for (unsigned glyph = 0; glyph < glyphCount; ++glyph) {
        advances_[glyph] =
            static_cast<std::uint16_t>(thousandths(hb_font_get_glyph_h_advance(font, glyph)));
    }
    // A code point the face lacks maps to glyph 0, the missing-glyph index.
    for (char32_t code = 0; code < latin_.size(); ++code) {
        hb_codepoint_t glyph = 0;
        latin_[code] = hb_font_get_nominal_glyph(font, code, &glyph)
                           ? static_cast<std::uint16_t>(glyph)
                           : std::uint16_t{0};
    }
    hb_position_t position = 0;
    // Ascent and descent keep their initial values when the face gives none, and cap height falls
    // back to the ascent.
    if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &position)) {
        ascent_ = thousandths(position);
    }
    if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &position)) {
        descent_ = thousandths(position);
    }
    capHeight_ = hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &position)
                     ? thousandths(position)
                     : ascent_;
    // No setting of the font changes after this point.
    hb_font_make_immutable(font);

    // The head table's xMin, yMin, xMax and yMax, signed values at offsets 36 to 42 in font units.
    boundingBox_ = {thousandths(head.s16(36)), thousandths(head.s16(38)), thousandths(head.s16(40)),
                    thousandths(head.s16(42))};
    // Bit 0 of macStyle in the head table marks a bold face.
    bold_ = (head.u16(44) & 1) != 0;
    const TableBytes post(face_.get(), HB_TAG('p', 'o', 's', 't'));
    // The italic angle is a signed 16.16 number at offset 4 of post, rounded to whole degrees;
    // 0xFFF40000 gives -12.
    italicAngle_ = static_cast<int>(std::lround(static_cast<std::int32_t>(post.u32(4)) / 65536.0));
    // isFixedPitch sits at offset 12, and any nonzero value means fixed pitch.
    fixedPitch_ = post.u32(12) != 0;
    // PANOSE: a Latin text face (kind 2) whose serif style is not one of the sans styles.
    const TableBytes os2(face_.get(), HB_TAG('O', 'S', '/', '2'));
    const std::uint32_t serifStyle = os2.u8(33);
    // Offsets 32 and 33 of OS/2 hold the PANOSE family kind and serif style. A face without OS/2
    // reads 0 there and is not serif.
    serif_ = os2.u8(32) == 2 && (serifStyle < 11 || serifStyle > 13);

    // The buffer is zero-filled, so a face without the name gives an empty string, and a longer
    // name is cut to the buffer.
    std::array<char, 128> name{};
    unsigned size = name.size();
    hb_ot_name_get_utf8(face_.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                        name.data());
    for (const char c : std::string(name.data())) {
        // A PDF name holds no delimiters or blanks.
        if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string::npos) {
            postScriptName_.push_back(c);
        }
    }
    // A face with no usable name takes its file's stem, so LiberationSans-Regular.ttf gives
    // LiberationSans-Regular.
    if (postScriptName_.empty()) postScriptName_ = file.stem().string();
}

TrueTypeFont::~TrueTypeFont() = default;

std::vector<std::filesystem::path> TrueTypeFont::liberationFolders() {
    return {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"};
}

const TrueTypeFont& TrueTypeFont::liberation(FontMetricTables::Family family, int style) {
    // style indexes both style arrays, so it is checked before any lookup.
    if (style < 0 || style > 3) {
        throw std::invalid_argument("font style must be 0 to 3");
    }
    // The mutex covers both the map and the loading, so a face is loaded once even with several
    // callers. Faces are never removed, so the references returned stay valid.
    static std::mutex mutex;
    static std::map<std::pair<FontMetricTables::Family, int>, std::unique_ptr<TrueTypeFont>> kept;
    const std::lock_guard lock(mutex);
    // The first request makes an empty slot. If finding or loading throws, the slot stays empty
    // and a later call tries again.
    auto& slot = kept[{family, style}];
    if (!slot) {
        slot = std::make_unique<TrueTypeFont>(
            findFace(faceFile(family), static_cast<std::size_t>(style)));
    }
    return *slot;
}

std::uint16_t TrueTypeFont::glyph(char32_t codePoint) const {
    // The table answers the common code points without a HarfBuzz call.
    if (codePoint < latin_.size()) return latin_[codePoint];
    hb_codepoint_t glyph = 0;
    const bool found = hb_font_get_nominal_glyph(font_.get(), codePoint, &glyph);
    return found ? static_cast<std::uint16_t>(glyph) : std::uint16_t{0};
}

int TrueTypeFont::advance(std::uint16_t glyph) const {
    // A glyph index outside the face has width 0.
    return glyph < advances_.size() ? advances_[glyph] : 0;
}

std::string TrueTypeFont::subset(const std::set<std::uint16_t>& glyphs) const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) {
        throw std::runtime_error("cannot subset font " + postScriptName_);
    }
    hb_set_t* wanted = hb_subset_input_glyph_set(input);
    for (const std::uint16_t glyph : glyphs) {
        hb_set_add(wanted, glyph);
    }
    // Text is written as glyph indexes before the subset exists, so the indexes must survive;
    // hinting is left out because printed and zoomed pages do not need it.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // A PDF reader draws the glyphs it is given: the layout, kerning and device tables are
    // never read, and cutting them costs more than all the rest.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "DSIG", "gasp", "hdmx", "VDMX", "LTSH",
                            "JSTF", "BASE", "meta", "FFTM", "morx", "feat"}) {
        hb_set_add(dropped, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    }
    // The input is destroyed before the result is checked, so it is released on both paths.
    hb_face_t* cut = hb_subset_or_fail(face_.get(), input);
    hb_subset_input_destroy(input);
    if (cut == nullptr) {
        throw std::runtime_error("cannot subset font " + postScriptName_);
    }
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // The bytes are copied before the blob and the cut face are released.
    std::string program(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return program;
}

}  // namespace quorint

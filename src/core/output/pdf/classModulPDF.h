#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/pdf/FontSubset.h"
#include "core/platform/Clock.h"
#include "core/text/FontMetricTables.h"

namespace quorint {

class TrueTypeFont;

// Writer of PDF 1.3 files. One instance writes one document: set the properties, call
// InitPDFFile, declare fonts, images and form objects, draw the pages, call ClosePDFFile.
// Everything is streamed to the file in call order; only object offsets, resource lists and
// font metrics stay in memory. Coordinates and lengths are in the unit chosen by ScaleMode.
// File errors throw std::runtime_error.
//
// Text is UTF-8. Fonts are embedded by default: each Arial, Times New Roman or Courier New face
// is the metric-compatible Liberation face, written when the file is closed as a subset of the
// glyphs the document drew (Type0, Identity-H), so every letter prints as written and copies
// back as written. LegacyFonts(true) writes the fonts as files were written before: TrueType
// fonts with WinAnsiEncoding, not embedded, letters outside Windows-1252 folded or "?". Symbol
// is never embedded: its text keeps its own encoding.
class classModulPDF {
  public:
    // `programFolder` receives the files whose name InitPDFFile generates.
    explicit classModulPDF(std::filesystem::path programFolder = {});
    classModulPDF(std::filesystem::path programFolder, const Clock& clock);
    ~classModulPDF();
    classModulPDF(const classModulPDF&) = delete;
    classModulPDF& operator=(const classModulPDF&) = delete;

    void Title(std::string title);
    // The information dictionary's author; "Ondrevia" unless set.
    void Author(std::string author);
    // The catalog's language tag (BCP 47, such as "ro-RO"); "it" unless set.
    void Language(std::string language);
    // 0 point, 1 inch, 2 millimetre, 3 centimetre; any other value turns every length into 0.
    void ScaleMode(int mode);
    // 0 A4, 1 A3, 2 Letter, 3 612 x 864 points; other values leave the size unchanged.
    void PaperSize(int size);
    void PaperWidth(double width);
    void PaperHeight(double height);
    void Margin(double margin);
    // 1 landscape: the page tree is rotated by 90 degrees.
    void Orientation(int orientation);
    void EncodeASCII85(bool encode);
    // Flate-compresses image data and palettes, before any ASCII85 encoding; the rows of
    // 24-bit pictures go through the PNG predictors first, which is what makes drawn logos and
    // scanned stamps small. Off unless set.
    void CompressImages(bool compress);
    void LegacyFonts(bool legacy);
    int Pages() const { return pages_; }

    // An empty name is replaced by a generated one in the program folder and handed back.
    void InitPDFFile(std::string& fileName);
    // Style 0 regular, 1 bold, 2 italic, 3 bold italic; others throw std::invalid_argument.
    // An embedded face that is not installed throws std::runtime_error naming it. A standard
    // font keeps no metrics either way, so Length of its text is 0.
    void LoadFontStandard(const std::string& name, const std::string& fontName, int style);
    void LoadFont(const std::string& name, const std::string& fontName, int style);
    // Colour mode 0 colour, any other value grey. False, and nothing declared, for a file that
    // is not an uncompressed 1, 4, 8 or 24-bit Windows bitmap. The encoded picture is kept for
    // the next documents while the file stays as it is (same size and modification time).
    bool LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& path,
                            int colourMode);
    // A JPEG file carried as it is, for readers to decode (DCTDecode); only a baseline or
    // progressive JPEG of 8-bit grey or colour samples (JpegFile). False, and nothing
    // declared, for any other file.
    bool LoadImgFromJPEGFile(const std::string& name, const std::filesystem::path& path);
    // Rows bottom-up, each of ceil(bits x width / 8) bytes (24 bits: RGB, or one grey byte in
    // grey mode); `palette` holds 2^bits RGB triples (or grey bytes) for 1, 4 and 8 bits.
    void LoadImgFromArray(const std::string& name, std::span<const std::uint8_t> pixels,
                          std::span<const std::uint8_t> palette, int width, int height,
                          int bitsPerPixel, int colourMode);
    // Page options: 7 every page, 2 even pages, 4 odd pages (with 8: not the first page).
    void StartObject(const std::string& name, int pageOptions);
    void EndObject();
    int BeginPage();
    void EndPage();
    void ClosePDFFile();
    // Width of the text in the current unit; 0 for a font declared without metrics.
    double Length(const std::string& text, const std::string& fontName, double fontSize) const;

    // Alignment 0 left, 1 right, 2 centred on x; rotation in degrees, anticlockwise. Both
    // measure and draw the text as PrintableText shows it; a text that shows nothing writes
    // nothing.
    void DrawText(double x, double y, const std::string& text, const std::string& fontName,
                  double fontSize, int alignment = 0, double rotation = 0);
    // Painting options are bits: 1 stroke, 2 close the path, 4 fill.
    void MoveTo(double x, double y);
    void LineTo(double x, double y, int options = 0);
    void Curve(double x1, double y1, double x2, double y2, double x3, double y3, int options = 0);
    void Rectangle(double x, double y, double width, double height, int options, double radius = 0);
    // (x, y) is the top-left corner of the picture.
    void DrawImg(const std::string& name, double x, double y, double width, double height);
    void DrawObject(const std::string& name);
    // "q" and "Q": what is set between them (transformation, colours, line style, scaling) ends
    // at RestoreState. They pair up within one page or form object.
    void SaveState();
    void RestoreState();
    // Maps what is drawn next: a point (x, y) lands on (a x + c y + e, b x + d y + f), with e
    // and f in the current unit; `Length` keeps measuring before the mapping.
    void Transform(double a, double b, double c, double d, double e, double f);
    // 0 to -255 is a grey level (0 black); other values pack red + 256 green + 65536 blue.
    void SetColorFill(std::int32_t colour);
    void SetColorStroke(std::int32_t colour);
    void SetLineWidth(double width);
    void SetDash(double dashOn, double dashOff);
    void SetTextHorizontalScaling(double percent);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };
    struct FormObject {
        std::string name;
        int pageOptions;
    };
    struct FontMetrics {
        const FontMetricTables::Widths* widths;
        int missingWidth;
    };
    // A font whose objects are written at the end, once its glyphs are known. Its Type0 font
    // object number is handed out at declaration, like the descendant's when `descendant` is
    // not 0, so that the objects after it keep the numbers they have with the old fonts.
    struct EmbeddedFont {
        std::string name;
        int number;
        int descendant;
        bool measured;
        int stem;
        FontSubset subset;
    };

    double toPoints(double value) const { return value * pointsPerUnit_; }
    void write(std::string_view bytes);
    void flush();
    void writeOut(std::string_view bytes);
    void record(std::string_view line);
    void startObject(int number = 0);
    void paint(int options);
    void closeStream();
    void closeFile();
    void setColour(std::int32_t colour, bool fill);
    // `rowBytes` and `pixelBytes` above 0 put the rows of a 24-bit picture through the PNG
    // predictors before compression.
    std::string encodeImageData(std::span<const std::uint8_t> data, std::size_t rowBytes = 0,
                                std::size_t pixelBytes = 0) const;
    // The dictionary entries that name the filters of an image stream, each after a CR; with
    // `predicted` also their parameters for rows of `columns` pixels of `colours` bytes.
    std::string imageFilters(bool predicted, int colours, int columns) const;
    // The image object and its length (and palette) objects, from data already encoded;
    // `filters` names the filters that decode the data (imageFilters).
    void writeImage(const std::string& name, std::string_view data, std::string_view lookup,
                    int width, int height, int bitsPerPixel, int colourMode,
                    const std::string& filters);
    std::string boxAroundMargin() const;
    void declareEmbedded(const std::string& name, const std::string& fontName, int style,
                         bool measured);
    const EmbeddedFont* embeddedFont(const std::string& name) const;
    // The glyph that draws a character: its own, or "?" when the face has none.
    static std::uint16_t glyphOf(const TrueTypeFont& face, char32_t codePoint);
    // The operand and operator that show `text` in an embedded font, its glyphs recorded.
    std::string showGlyphs(EmbeddedFont& font, const std::string& text);
    void writeEmbeddedFont(EmbeddedFont& font);
    // Points of a text from its summed advance widths, in the current unit, with the scaling
    // in force.
    double width(long long thousandths, double fontSize) const;
    // A stream object with its length in the dictionary; `dictionary` holds the other entries.
    void writeStreamObject(int number, const std::string& dictionary, std::string_view data);

    std::filesystem::path programFolder_;
    const Clock& clock_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string path_;
    // Bytes not yet handed to the file; offset_ counts every byte written, these included.
    std::string pending_;
    std::uint64_t offset_ = 0;

    std::string title_ = "(senza titolo)";
    std::string author_ = "Ondrevia";
    std::string language_ = "it";
    double pageWidth_ = 595.2;
    double pageHeight_ = 842;
    double pointsPerUnit_ = 1;
    int orientation_ = 0;
    int pages_ = 0;
    double margin_ = 0;
    bool encodeASCII85_ = false;
    bool compressImages_ = false;
    bool legacyFonts_ = false;

    std::string pageList_;
    std::string fontResources_;
    std::string imageResources_;
    std::string formResources_;
    int highestObject_ = 0;
    std::uint64_t streamStart_ = 0;
    double horizontalScaling_ = 100;
    std::vector<std::uint64_t> objectOffsets_;
    std::vector<FormObject> formObjects_;
    std::vector<FontMetrics> fontMetrics_;
    // Upper-cased resource name -> index into fontMetrics_; the first declaration wins.
    std::map<std::string, std::size_t> fontIndex_;
    std::vector<EmbeddedFont> embedded_;
    // Upper-cased resource name -> index into embedded_; the first declaration wins.
    std::map<std::string, std::size_t> embeddedIndex_;
};

}  // namespace quorint

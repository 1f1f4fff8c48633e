/*
 * Prepares a classModulPDF writer for one page and declares the company's pictures in it. `open`
 * sets the page, document and font options, opens the file, then hands the logo and stamp to
 * `declare`, whose results tell the layout which pictures exist. `declare` chooses between a
 * bitmap and the JPEG beside it by comparing the pixel sizes the two helpers read from the files'
 * own headers.
 */
#include "core/output/layouts/PageWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/output/pdf/JpegFile.h"
#include "core/output/pdf/classModulPDF.h"

namespace quorint {

PageWriter::Pictures PageWriter::open(classModulPDF& pdf, const LayoutInputs& inputs,
                                      const std::filesystem::path& file) {
    pdf.ScaleMode(2);
    pdf.PaperSize(0);
    pdf.Margin(0);
    pdf.Orientation(0);
    pdf.EncodeASCII85(inputs.encodeAscii85);
    pdf.CompressImages(true);
    pdf.LegacyFonts(inputs.legacyFonts);
    pdf.Title(inputs.title);
    if (!inputs.author.empty()) pdf.Author(inputs.author);
    pdf.Language("ro-RO");
    std::string name = file.string();
    pdf.InitPDFFile(name);
    pdf.LoadFont("Fnt1", "Times New Roman", 0);
    pdf.LoadFont("Fnt2", "Arial", 0);
    pdf.LoadFont("Fnt3", "Arial", 1);
    pdf.LoadFont("Fnt4", "Arial", 2);
    pdf.LoadFont("Fnt5", "Arial", 3);
    pdf.LoadFontStandard("Fnt_std", "Courier New", 3);
    Pictures pictures;
    pictures.logo = declare(pdf, "logo_furnizor", inputs.logo);
    pictures.stamp = declare(pdf, "stampila_furnizor", inputs.stamp);
    return pictures;
}

bool PageWriter::declare(classModulPDF& pdf, const std::string& name,
                         const std::filesystem::path& bitmap) {
    // Any filesystem error counts as "no regular file", so a missing or unreadable picture yields
    // false instead of throwing.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(bitmap, ignored)) return false;
    std::filesystem::path jpeg = bitmap;
    jpeg.replace_extension(".jpg");
    const auto jpegSize = sizeOfJpeg(jpeg);
    // An empty JPEG size never matches, and a file that is not a bitmap gives an empty size that
    // differs from any JPEG size. A 300×120 JPEG beside a 300×120 bitmap is loaded as is; if that
    // load fails, the bitmap is used.
    if (jpegSize && jpegSize == sizeOfBitmap(bitmap) && pdf.LoadImgFromJPEGFile(name, jpeg)) {
        return true;
    }
    return pdf.LoadImgFromBMPFile(name, bitmap, 0);
}

namespace {

// Returns at most `bytes` bytes, fewer when the file is shorter, and nothing when it cannot be
// opened.
std::vector<std::uint8_t> head(const std::filesystem::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> read(bytes);
    in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(bytes));
    read.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return read;
}

}  // namespace

std::optional<std::pair<int, int>> PageWriter::sizeOfBitmap(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = head(file, 26);
    // Width and height are little-endian 32-bit values at offsets 18 and 22. A stored height of
    // -120 (rows listed top-down) gives 120.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const auto number = [&bytes](std::size_t at) {
        return static_cast<std::int32_t>(
            std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
            std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24);
    };
    const std::int32_t height = number(22);
    return std::pair{number(18), height < 0 ? -height : height};
}

std::optional<std::pair<int, int>> PageWriter::sizeOfJpeg(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    // Reads the whole file, because `inspect` is given all of it.
    const auto frame = JpegFile::inspect(head(file, static_cast<std::size_t>(size)));
    if (!frame) return std::nullopt;
    return std::pair{frame->width, frame->height};
}

}  // namespace quorint

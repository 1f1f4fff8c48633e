/*
 * Reads and writes BMP files, with the whole file held in one byte vector. read checks the 14-byte
 * file header and the 40-byte info header at fixed little-endian offsets, then copies each pixel
 * from the stored blue-green-red order into Picture's top-down red-green-blue rows. write24 builds
 * the complete file in memory: bottom-up rows, each padded to a multiple of four bytes. It writes
 * that buffer to a ".tmp" sibling and renames it over the target. The u32/u16/s32 helpers decode
 * and put32/put16 append, always low byte first.
 */
#include "core/configuration/pictures/BmpFile.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace quorint {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
// Larger pictures are refused rather than held in memory: the logo is 626 x 240.
constexpr std::int64_t kMaxSide = 20000;

// The caller must guarantee at + 3 is in range: bytes 36 00 00 00 give 54.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8u |
           static_cast<std::uint32_t>(b[at + 2]) << 16u |
           static_cast<std::uint32_t>(b[at + 3]) << 24u;
}

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The operands are promoted to int before the shift, so the high byte is not lost before the
    // cast.
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8u);
}

std::int32_t s32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The unsigned value wraps to a signed one: 0xFFFFFF10 gives -240, a top-down picture 240 rows
    // high.
    return static_cast<std::int32_t>(u32(b, at));
}

// Appends low byte first: 54 becomes 36 00 00 00.
void put32(std::vector<std::uint8_t>& b, std::uint32_t value) {
    for (unsigned shift = 0; shift < 32; shift += 8) {
        b.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void put16(std::vector<std::uint8_t>& b, std::uint16_t value) {
    b.push_back(static_cast<std::uint8_t>(value));
    b.push_back(static_cast<std::uint8_t>(value >> 8u));
}

}  // namespace

std::optional<Picture> BmpFile::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty or unreadable stream yields an empty vector, which the size check below refuses.
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
    // At least 54 bytes, so every header field read below (offsets up to 33) stays in range.
    if (b.size() < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = u32(b, 10);
    const std::uint32_t headerSize = u32(b, 14);
    // A smaller header, such as the 12-byte core header, lays its fields out differently, so width
    // and bits would be read from the wrong places.
    if (headerSize < kInfoHeader) return std::nullopt;
    const std::int64_t width = s32(b, 18);
    const std::int64_t signedHeight = s32(b, 22);
    const std::uint16_t bits = u16(b, 28);
    const std::uint32_t compression = u32(b, 30);
    // 0 is BI_RGB; 3 (BI_BITFIELDS) is accepted for 32 bits with the masks of BI_RGB.
    if (u16(b, 26) != 1 || (bits != 24 && bits != 32)) return std::nullopt;
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    if (compression == 3) {
        // The three masks follow the 40-byte info header at offsets 54, 58 and 62, so 66 bytes are
        // needed. These masks mean bytes stored as blue, green, red, unused, which is the same
        // layout the BI_RGB loop below reads.
        if (b.size() < kFileHeader + kInfoHeader + 12 || u32(b, 54) != 0x00FF0000u ||
            u32(b, 58) != 0x0000FF00u || u32(b, 62) != 0x000000FFu) {
            return std::nullopt;
        }
    }
    const bool topDown = signedHeight < 0;
    // Negating in 64 bits lets even -2147483648 become positive without overflow; kMaxSide then
    // refuses it.
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    // The cap keeps the size_t products below, such as w * h * 3, far from overflow.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    const std::size_t bytesPerPixel = bits / 8u;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    // Each stored row is rounded up to a multiple of four bytes: 626 pixels at 24 bits are 1878
    // bytes, stored as 1880.
    const std::size_t stride = (w * bytesPerPixel + 3u) / 4u * 4u;
    // Testing dataOffset first keeps the subtraction from wrapping. Dividing instead of
    // multiplying stride * h avoids overflow. Every one of the h rows, padding included, must lie
    // inside the file.
    if (dataOffset > b.size() || (b.size() - dataOffset) / stride < h) return std::nullopt;

    Picture picture{
        .width = static_cast<int>(width), .height = static_cast<int>(height), .rgb = {}};
    picture.rgb.reserve(w * h * 3u);
    for (std::size_t row = 0; row < h; ++row) {
        // Bottom-up files store the top row last: with h = 240, output row 0 comes from stored row
        // 239.
        const std::size_t stored = topDown ? row : h - 1 - row;
        const std::size_t start = dataOffset + stored * stride;
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t at = start + x * bytesPerPixel;
            // Stored bytes are blue, green, red, and for 32 bits a fourth byte, which is skipped.
            // They are pushed red first.
            picture.rgb.push_back(b[at + 2]);
            picture.rgb.push_back(b[at + 1]);
            picture.rgb.push_back(b[at]);
        }
    }
    return picture;
}

void BmpFile::write24(const std::filesystem::path& file, const Picture& picture) {
    // pixelCount multiplies in size_t, so the buffer check does not overflow int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != picture.pixelCount() * 3u) {
        throw std::invalid_argument("a picture without pixels or with a short pixel buffer");
    }
    const std::size_t w = static_cast<std::size_t>(picture.width);
    const std::size_t h = static_cast<std::size_t>(picture.height);
    // Padded row length: width 626 gives 1878 bytes of pixels, rounded to 1880.
    const std::size_t stride = (w * 3u + 3u) / 4u * 4u;
    const std::size_t pixels = stride * h;
    // The total must fit the 32-bit size field. The test subtracts from the maximum so that it
    // cannot wrap.
    if (pixels > std::numeric_limits<std::uint32_t>::max() - kFileHeader - kInfoHeader) {
        throw std::invalid_argument("a picture too large for a bitmap file");
    }
    std::vector<std::uint8_t> b;
    b.reserve(kFileHeader + kInfoHeader + pixels);
    b.push_back('B');
    b.push_back('M');
    // Whole file size, then 4 reserved zero bytes, then the pixel offset 54 right after both
    // headers.
    put32(b, static_cast<std::uint32_t>(kFileHeader + kInfoHeader + pixels));
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(kFileHeader + kInfoHeader));
    put32(b, static_cast<std::uint32_t>(kInfoHeader));
    // A positive height marks the rows as bottom-up, matching the loop below.
    put32(b, static_cast<std::uint32_t>(picture.width));
    put32(b, static_cast<std::uint32_t>(picture.height));
    put16(b, 1);
    put16(b, 24);
    // Compression 0 (BI_RGB), then the size of the pixel array.
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(pixels));
    // 2835 pixels a metre: 72 dots an inch.
    put32(b, 2835);
    put32(b, 2835);
    // No palette: zero colours used and zero important.
    put32(b, 0);
    put32(b, 0);
    // The row-- > 0 form counts an unsigned index from h - 1 down to 0. The bottom row is written
    // first.
    for (std::size_t row = h; row-- > 0;) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t at = (row * w + x) * 3u;
            b.push_back(picture.rgb[at + 2]);
            b.push_back(picture.rgb[at + 1]);
            b.push_back(picture.rgb[at]);
        }
        // Zero bytes pad each row up to the stride: 1878 pixel bytes get 2.
        for (std::size_t pad = w * 3u; pad < stride; ++pad) b.push_back(0);
    }

    // The new file goes beside the target as "<name>.tmp", so the target is only replaced once the
    // whole buffer is on disk.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        // close flushes, so a failed flush also shows in the stream state. The temporary file is
        // then removed with an error_code, so a failed removal cannot replace the thrown error.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::system_error(std::make_error_code(std::errc::io_error),
                                    "cannot write " + temporary.string());
        }
    }
    // This throwing overload reports a failed rename as std::filesystem::filesystem_error, which
    // derives from std::runtime_error.
    std::filesystem::rename(temporary, file);
}

}  // namespace quorint

/*
 * Writes uncompressed 24-bit BMP files from a per-pixel colour function, and turns such a bitmap
 * into a JPEG by placing it on a one-page PDF and rasterising that page with pdftoppm. write
 * builds the whole file in memory, a 54-byte header followed by the pixel rows, then stores it in
 * one write. framed, logo and photo each only supply the colour lambda. jpeg reads an existing
 * bitmap, so one of the others must have written it first.
 */
#include "Bitmaps.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/output/pdf/classModulPDF.h"

namespace quorint::test {

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

void write(const std::filesystem::path& file, int width, int height,
           const std::function<Rgb(int, int)>& pixel) {
    // Each row is padded up to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) / 4
    // * 4 = 16; the padding bytes keep the zeros the string was filled with.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int dataSize = rowBytes * height;
    std::string bmp(static_cast<std::size_t>(54 + dataSize), '\0');
    // Stores `value` lowest byte first over `bytes` bytes, the little-endian order BMP headers
    // use.
    const auto put = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The file size counts the header as well, so it is 54 + dataSize.
    put(2, static_cast<std::uint32_t>(bmp.size()), 4);
    // Pixel data starts right after the 14-byte file header and the 40-byte info header written
    // next; the compression field is left zero, meaning uncompressed.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(dataSize), 4);
    // Row y = 0 is stored first; with a positive height in the header, BMP reads that as the
    // bottom row of the picture.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = pixel(x, y);
            // For width 5 (rowBytes 16), pixel x = 2, y = 1 starts at 54 + 16 + 6 = 76.
            const std::size_t at = static_cast<std::size_t>(54 + y * rowBytes + x * 3);
            // BMP keeps each pixel as blue, green, red.
            bmp[at] = static_cast<char>(colour.blue);
            bmp[at + 1] = static_cast<char>(colour.green);
            bmp[at + 2] = static_cast<char>(colour.red);
        }
    }
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // write returns.
    std::ofstream(file, std::ios::binary) << bmp;
}

}  // namespace

void Bitmaps::framed(const std::filesystem::path& file, int width, int height) {
    write(file, width, height, [width, height](int x, int y) {
        // The frame is two pixels thick on every side.
        const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
        return frame ? Rgb{40, 40, 40} : Rgb{90, 160, 200};
    });
}

void Bitmaps::logo(const std::filesystem::path& file, int width, int height) {
    write(file, width, height, [width, height](int x, int y) {
        // A band shaded from left to right along the bottom, bars of "letters" above it on a
        // white ground, and a red disc on the left.
        if (y < height / 5) return Rgb{20 + 100 * x / width, 60, 140};
        // The disc is centred at x = height / 2, y = 3 * height / 5 with radius height / 4; for
        // height 100 that is (50, 60) with radius 25.
        const int dx = x - height / 2;
        const int dy = y - height * 3 / 5;
        if (dx * dx + dy * dy < (height / 4) * (height / 4)) return Rgb{200, 30, 40};
        // Bars start right of x = height and lie in 9-pixel columns; every third column is blank,
        // and every fifth is lit only where y % 20 < 8. For x = 110, x / 9 = 12 is not blank and
        // 12 % 5 = 2, so it is dark inside the band.
        const bool letter = x > height && (x / 9) % 3 != 2 && y > height * 2 / 5 &&
                            y < height * 4 / 5 && ((x / 9) % 5 != 0 || y % 20 < 8);
        return letter ? Rgb{30, 30, 30} : Rgb{255, 255, 255};
    });
}

void Bitmaps::photo(const std::filesystem::path& file, int width, int height) {
    // A fixed seed makes every run produce the same picture; the state is captured by reference so
    // it advances once per pixel, in write's row order.
    std::uint32_t state = 12345;
    write(file, width, height, [&state, width, height](int x, int y) {
        state = state * 1103515245U + 12345U;
        // Noise lies in 0..23; channels wrap modulo 256.
        const int noise = static_cast<int>((state >> 16) % 24);
        return Rgb{(x * 255 / width + noise) % 256, (y * 255 / height + noise) % 256,
                   ((x + y) * 128 / (width + height) + 60 + noise) % 256};
    });
}

void Bitmaps::jpeg(const std::filesystem::path& bitmap, int width, int height,
                   const std::filesystem::path& jpeg, bool grey) {
    // The intermediate page sits beside the JPEG as "<stem>-page.pdf" and is deleted at the end.
    const std::filesystem::path page = jpeg.parent_path() / (jpeg.stem().string() + "-page.pdf");
    {
        classModulPDF pdf(jpeg.parent_path());
        // The page takes the bitmap's size, and the -r 72 below renders it at 72 dots per inch.
        pdf.PaperWidth(width);
        pdf.PaperHeight(height);
        pdf.LegacyFonts(true);
        std::string name = page.string();
        pdf.InitPDFFile(name);
        if (!pdf.LoadImgFromBMPFile("Picture", bitmap, 0)) {
            throw std::runtime_error("not a bitmap: " + bitmap.string());
        }
        pdf.BeginPage();
        pdf.DrawImg("Picture", 0, height, width, height);
        pdf.EndPage();
        pdf.ClosePDFFile();
    }
    const std::filesystem::path prefix = jpeg.parent_path() / jpeg.stem();
    // -singlefile makes pdftoppm write "<prefix>.jpg" with no page number, which the rename below
    // relies on; the paths are single-quoted for the shell.
    const std::string command = std::string("pdftoppm -q -singlefile -r 72 -jpeg ") +
                                (grey ? "-gray " : "") + "'" + page.string() + "' '" +
                                prefix.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("pdftoppm failed");
    std::filesystem::rename(prefix.string() + ".jpg", jpeg);
    std::filesystem::remove(page);
}

}  // namespace quorint::test

/*
 * Tests CompanyPictures, which imports a chosen file as a company's logo or stamp and stores it as
 * a 24-bit BMP named after the kind and the fiscal code. A ScriptedPrompter supplies the chosen
 * path and the yes/no answers, and records what is shown. A decoder turns the chosen file into
 * pixels: the real BmpDecoder in most tests and a stub that accepts any file in the last. Input
 * pictures are built byte by byte, so their pixels are known exactly and can be compared after
 * BmpFile::read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/pictures/BmpFile.h"
#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/pictures/PictureDecoder.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Kind = CompanyPictures::Kind;

// Appends the value in little-endian order using the given number of bytes, low byte first. For
// example, put(b, 54, 4) adds 54, 0, 0, 0.
void put(std::vector<std::uint8_t>& b, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 32-bit top-down BMP of 2 x 2 pixels, as image editors save pictures with transparency.
void write32BitTopDown(const fs::path& file) {
    std::vector<std::uint8_t> b{'B', 'M'};
    // File size: a 14-byte file header, a 40-byte info header and 16 bytes of pixels (4 pixels of
    // 4 bytes each).
    put(b, 14 + 40 + 16, 4);
    put(b, 0, 4);
    // Pixel data starts at offset 54, straight after the two headers.
    put(b, 54, 4);
    put(b, 40, 4);
    put(b, 2, 4);
    // A negative height, -2, marks the rows as stored top to bottom.
    put(b, static_cast<std::uint32_t>(-2), 4);
    // One plane, 32 bits per pixel.
    put(b, 1, 2);
    put(b, 32, 2);
    // The six remaining info-header fields, from compression to colour counts, are all zero.
    for (int i = 0; i < 6; ++i) put(b, 0, 4);
    // Blue, green, red, alpha: red, green on the top row; blue, white below.
    for (std::uint32_t pixel : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}) {
        put(b, pixel, 4);
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes; a missing file yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CompanyPicturesTest : public ::testing::Test {
  protected:
    // The pictures folder lies under the temporary directory and is not created by the fixture.
    fs::path img() const { return dir_.path() / "img"; }

    TempDir dir_;
    ScriptedPrompter prompter_;
    BmpDecoder decoder_;
};

TEST_F(CompanyPicturesTest, AChosenPictureIsStoredAs24BitBmpWithTheSamePixels) {
    const fs::path chosen = dir_.path() / "logo firma.bmp";
    write32BitTopDown(chosen);
    CompanyPictures pictures(img(), "RO31845218", prompter_, decoder_);
    prompter_.answerPath(chosen.string());
    ASSERT_TRUE(pictures.Import(Kind::Logo));
    // A successful import shows no message.
    EXPECT_EQ(prompter_.shown().size(), 0u);

    // The stored name is the kind in lower case, an underscore and the fiscal code. The chosen
    // file's name, including its space, plays no part.
    const fs::path stored = img() / "logo_RO31845218.bmp";
    ASSERT_TRUE(fs::exists(stored));
    const auto bytes = bytesOf(stored);
    ASSERT_GE(bytes.size(), 54u);
    // Offset 28 of a BMP holds the bits per pixel, so the 32-bit input was rewritten as 24-bit.
    EXPECT_EQ(bytes[28], 24);
    // Rows of 2 pixels padded to 8 bytes, stored bottom-up.
    EXPECT_EQ(bytes.size(), 54u + 16u);
    const auto picture = BmpFile::read(stored);
    ASSERT_TRUE(picture.has_value());
    // rgb runs from the top row down in red, green, blue triples: red and green, then blue and
    // white, matching the pixels written in blue-green-red-alpha order.
    const std::vector<std::uint8_t> expected{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(picture->rgb, expected);
    EXPECT_TRUE(pictures.exists(Kind::Logo));
    // Only the imported kind exists; the stamp slot stays empty.
    EXPECT_FALSE(pictures.exists(Kind::Stampila));
}

TEST_F(CompanyPicturesTest, AFileThatIsNoPictureSavesNothingAndKeepsTheEarlierOne) {
    CompanyPictures pictures(img(), "RO1", prompter_, decoder_);
    const fs::path good = dir_.path() / "good.bmp";
    write32BitTopDown(good);
    prompter_.answerPath(good.string());
    ASSERT_TRUE(pictures.Import(Kind::Stampila));
    const auto before = bytesOf(img() / "stampila_RO1.bmp");

    const fs::path bad = dir_.path() / "notes.bmp";
    // The file begins with "BM" but is otherwise text, so decoding fails.
    std::ofstream(bad) << "BM not really a bitmap";
    prompter_.answerPath(bad.string());
    EXPECT_FALSE(pictures.Import(Kind::Stampila));
    // The refused import leaves the earlier stamp's bytes untouched.
    EXPECT_EQ(bytesOf(img() / "stampila_RO1.bmp"), before);
}

TEST_F(CompanyPicturesTest, AFiscalCodeThatCannotNameAFileIsRefused) {
    // Each code contains a parent step, a path separator or a colon, so it cannot form part of a
    // file name.
    for (const char* cui : {"../RO1", "RO1/x", "a:b"}) {
        prompter_.clear();
        CompanyPictures pictures(img(), cui, prompter_, decoder_);
        // fileOf yields no path for such a code, and Import fails after showing exactly one
        // message.
        EXPECT_FALSE(pictures.fileOf(Kind::Logo).has_value()) << cui;
        EXPECT_FALSE(pictures.Import(Kind::Logo)) << cui;
        EXPECT_EQ(prompter_.shown().size(), 1u) << cui;
    }
    // A refused code never creates the pictures folder.
    EXPECT_FALSE(fs::exists(img()));
    // A plain code such as "Demo" does get a path.
    EXPECT_TRUE(CompanyPictures(img(), "Demo", prompter_, decoder_).fileOf(Kind::Logo));
}

TEST_F(CompanyPicturesTest, DeletingAsksFirst) {
    CompanyPictures pictures(img(), "RO1", prompter_, decoder_);
    const fs::path good = dir_.path() / "good.bmp";
    write32BitTopDown(good);
    prompter_.answerPath(good.string());
    ASSERT_TRUE(pictures.Import(Kind::Logo));

    // Answering no keeps the logo and answering yes deletes it; the question's title names the
    // kind.
    prompter_.answerNo();
    EXPECT_FALSE(pictures.Sterge(Kind::Logo));
    EXPECT_TRUE(pictures.exists(Kind::Logo));
    prompter_.answerYes();
    EXPECT_TRUE(pictures.Sterge(Kind::Logo));
    EXPECT_FALSE(pictures.exists(Kind::Logo));
    EXPECT_EQ(prompter_.shown().back().title, "Stergere logo");
}

// The windows decode JPEG with the toolkit; here every file reads as one small picture.
class AnyPictureDecoder final : public PictureDecoder {
  public:
    // Ignores the path and returns the same small Picture for any file, so a file with a .jpg name
    // can be imported without a real decoder.
    std::optional<Picture> decode(const fs::path&) override {
        return Picture{2, 1, {10, 20, 30, 40, 50, 60}};
    }
};

// A picture chosen as a JPEG is kept as it came, beside the company's bitmap, for documents to
// carry unchanged; another picture chosen later, or deleting it, takes that JPEG away too.
TEST_F(CompanyPicturesTest, APictureChosenAsJpegIsKeptAsItCameBesideTheBitmap) {
    AnyPictureDecoder decoder;
    CompanyPictures pictures(img(), "RO1", prompter_, decoder);
    const fs::path photo = dir_.path() / "poza.jpg";
    const std::string jpeg("\xFF\xD8\xFF\xE0 a photograph", 18);
    std::ofstream(photo, std::ios::binary) << jpeg;
    const fs::path kept = img() / "logo_RO1.jpg";
    // jpegBeside replaces the .bmp extension with .jpg in the same folder.
    EXPECT_EQ(CompanyPictures::jpegBeside(img() / "logo_RO1.bmp"), kept);

    prompter_.answerPath(photo.string());
    // Importing the photo writes the bitmap from the decoded pixels and also copies the chosen
    // file's exact bytes to logo_RO1.jpg. The stamp gets no copy.
    ASSERT_TRUE(pictures.Import(Kind::Logo));
    EXPECT_TRUE(fs::exists(img() / "logo_RO1.bmp"));
    EXPECT_EQ(bytesOf(kept), std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()));
    EXPECT_FALSE(fs::exists(img() / "stampila_RO1.jpg"));

    const fs::path drawn = dir_.path() / "desen.bmp";
    write32BitTopDown(drawn);
    prompter_.answerPath(drawn.string());
    // Replacing the logo with a BMP removes the kept copy.
    ASSERT_TRUE(pictures.Import(Kind::Logo));
    EXPECT_FALSE(fs::exists(kept));

    prompter_.answerPath(photo.string());
    ASSERT_TRUE(pictures.Import(Kind::Logo));
    prompter_.answerYes();
    // Deleting the logo removes both the bitmap and the copy beside it.
    EXPECT_TRUE(pictures.Sterge(Kind::Logo));
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_FALSE(pictures.exists(Kind::Logo));
}

}  // namespace
}  // namespace quorint::test

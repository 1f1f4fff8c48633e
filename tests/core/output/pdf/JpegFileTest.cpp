/*
 * Builds minimal JPEG heads in memory and checks that JpegFile::inspect accepts only the frames
 * the test's cases name: baseline, extended sequential and progressive, 8-bit, with one or three
 * components and a nonzero height. It also checks that inspect reports the width, height and
 * component count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/output/pdf/JpegFile.h"

namespace quorint::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A JPEG's head: the start of image, an APP0 segment, then a frame of the marker given.
Bytes head(std::uint8_t frame, std::uint8_t precision, int width, int height,
           std::uint8_t components) {
    // The APP0 length of 6 counts its own two length bytes plus "JFIF".
    Bytes bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
    // The frame length is 8 fixed bytes plus 3 per component, e.g. 17 for three. The height comes
    // before the width, each big-endian.
    bytes.insert(bytes.end(),
                 {0xFF, frame, 0x00, static_cast<std::uint8_t>(8 + 3 * components), precision,
                  static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height & 0xFF),
                  static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width & 0xFF),
                  components});
    // Each component gets its id, sampling factors of one and quantisation table 0.
    for (std::uint8_t c = 1; c <= components; ++c) bytes.insert(bytes.end(), {c, 0x11, 0x00});
    // A start-of-scan marker ends the head, since the frame before it already gives all inspect
    // reports.
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x02});
    return bytes;
}

// Readers decode baseline and progressive 8-bit grey or colour JPEG as they are; nothing else.
TEST(JpegFileTest, OnlyTheJpegReadersDecodeAsTheyAreIsTaken) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool taken;
    };
    Bytes padded = head(0xC0, 8, 800, 300, 3);
    // Two 0xFF fill bytes go at offset 10, right before the frame marker.
    padded.insert(padded.begin() + 10, {0xFF, 0xFF});
    Bytes cut = head(0xC0, 8, 800, 300, 3);
    // 16 bytes keep the 10 head bytes and only 6 of the frame: marker, length, precision and one
    // height byte.
    cut.resize(16);
    for (const Case& c :
         std::vector<Case>{{"baseline colour", head(0xC0, 8, 800, 300, 3), true},
                           {"baseline grey", head(0xC0, 8, 300, 300, 1), true},
                           {"extended sequential", head(0xC1, 8, 800, 300, 3), true},
                           {"progressive", head(0xC2, 8, 800, 300, 3), true},
                           {"fill bytes before a marker", padded, true},
                           {"lossless", head(0xC3, 8, 800, 300, 3), false},
                           {"arithmetic", head(0xC9, 8, 800, 300, 3), false},
                           {"hierarchical", head(0xC5, 8, 800, 300, 3), false},
                           {"12 bits", head(0xC0, 12, 800, 300, 3), false},
                           {"CMYK", head(0xC0, 8, 800, 300, 4), false},
                           {"no height", head(0xC0, 8, 800, 0, 3), false},
                           {"cut inside the frame", cut, false},
                           {"a bitmap", Bytes{'B', 'M', 0, 0, 0, 0}, false},
                           {"empty", Bytes{}, false}}) {
        EXPECT_EQ(JpegFile::inspect(c.bytes).has_value(), c.taken) << c.name;
    }
    const auto colour = JpegFile::inspect(padded);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width, 800);
    EXPECT_EQ(colour->height, 300);
    EXPECT_EQ(colour->components, 3);
    const auto grey = JpegFile::inspect(head(0xC0, 8, 300, 200, 1));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->width, 300);
    EXPECT_EQ(grey->height, 200);
    EXPECT_EQ(grey->components, 1);
}

}  // namespace
}  // namespace quorint::test

/*
 * Walks a JPEG's marker segments from start of image, skipping each by its stated length, until it
 * reaches a start-of-frame segment. It then checks that frame's precision, size and component
 * count and returns them. A scan, an end of image, an unsupported frame type or a length that runs
 * past the data ends the walk with no result.
 */
#include "core/output/pdf/JpegFile.h"

namespace quorint {

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

int twoBytes(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] << 8 | bytes[at + 1];
}

// Markers that stand alone, without a length: restart markers and TEM.
bool standsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

std::optional<JpegFile::Frame> JpegFile::inspect(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kStartOfImage) return std::nullopt;
    std::size_t at = 2;
    // Each pass needs a marker and its two length bytes inside the data.
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != kMarker) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        // 0xFF fill bytes before a marker are skipped one at a time.
        if (marker == kMarker) {
            ++at;
            continue;
        }
        if (standsAlone(marker)) {
            at += 2;
            continue;
        }
        // A frame must come before the first scan.
        if (marker == kEndOfImage || marker == kStartOfScan) return std::nullopt;
        const auto length = static_cast<std::size_t>(twoBytes(bytes, at + 2));
        // The length counts its own two bytes but not the marker's.
        if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
        // Baseline, extended sequential and progressive Huffman frames; the other frames
        // (lossless, hierarchical, arithmetic) are not for the DCT filter.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            // After the length come precision at at+4, height at at+5, width at at+7 and
            // components at at+9; a length of at least 8 keeps at+9 inside the segment.
            if (length < 8) return std::nullopt;
            Frame frame{twoBytes(bytes, at + 7), twoBytes(bytes, at + 5), bytes[at + 9]};
            const bool eightBits = bytes[at + 4] == 8;
            if (!eightBits || frame.width == 0 || frame.height == 0 ||
                (frame.components != 1 && frame.components != 3)) {
                return std::nullopt;
            }
            return frame;
        }
        // 0xC4, 0xC8 and 0xCC are not frames, so they are skipped like any other segment.
        if (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace quorint

#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quorint {

// What a PDF needs to know of a JPEG file to carry it as it is, for readers to decode with the
// DCT filter: its frame's size and colour components.
class JpegFile {
  public:
    struct Frame {
        int width = 0;
        int height = 0;
        // 1 grey, 3 colour.
        int components = 0;
    };

    // The frame of a baseline or progressive JPEG of 8-bit grey or colour samples, the kinds
    // every PDF reader decodes; empty for any other file (lossless, hierarchical or
    // arithmetic-coded JPEG, CMYK, 12 bits, a damaged or truncated header, no JPEG at all).
    static std::optional<Frame> inspect(std::span<const std::uint8_t> bytes);
};

}  // namespace quorint

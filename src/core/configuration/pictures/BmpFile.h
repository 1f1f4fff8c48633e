#pragma once

#include <filesystem>
#include <optional>

#include "core/configuration/pictures/Picture.h"

namespace quorint {

// Windows bitmaps, the format of the company pictures because the PDF writer reads 24-bit BMP.
class BmpFile {
  public:
    // Reads an uncompressed BMP of 24 or 32 bits per pixel (BI_RGB, or BI_BITFIELDS with the
    // usual masks), rows stored bottom-up or top-down; empty for anything else or a damaged
    // file.
    static std::optional<Picture> read(const std::filesystem::path& file);
    // Writes `picture` as a 24-bit bottom-up BMP, replacing `file` in one step (a temporary
    // file renamed over it). Throws std::runtime_error when the file cannot be written and
    // std::invalid_argument for a picture with no pixels or a pixel buffer of the wrong size.
    static void write24(const std::filesystem::path& file, const Picture& picture);
};

}  // namespace quorint

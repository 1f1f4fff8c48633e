#pragma once

#include "core/configuration/pictures/PictureDecoder.h"

namespace quorint {

// The decoder of the programs without a window toolkit: plain 24- and 32-bit BMP files.
class BmpDecoder final : public PictureDecoder {
  public:
    std::optional<Picture> decode(const std::filesystem::path& file) override;
};

}  // namespace quorint

#pragma once

#include "core/configuration/pictures/PictureDecoder.h"

namespace quorint {

// The windows' decoder: every format Qt's image readers know (BMP of any depth, JPEG, PNG).
class QtPictureDecoder final : public PictureDecoder {
  public:
    std::optional<Picture> decode(const std::filesystem::path& file) override;
};

}  // namespace quorint

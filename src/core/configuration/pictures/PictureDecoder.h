#pragma once

#include <filesystem>
#include <optional>

#include "core/configuration/pictures/Picture.h"

namespace quorint {

// Reads a picture file the user chose. The windows decode with the toolkit's image readers
// (BMP of every depth, JPEG, PNG); the core reads plain BMP files itself (BmpDecoder).
class PictureDecoder {
  public:
    // What the file dialogs of the pictures offer, in the dialogs' own filter syntax.
    static constexpr const char* kFileFilter = "Imagini (*.bmp *.jpg *.jpeg *.png)";

    virtual ~PictureDecoder() = default;
    // Empty when the file cannot be read or is not a picture of a known format.
    virtual std::optional<Picture> decode(const std::filesystem::path& file) = 0;
};

}  // namespace quorint

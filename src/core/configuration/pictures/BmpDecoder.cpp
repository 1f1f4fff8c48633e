/*
 * Decodes a chosen picture by passing its path to BmpFile::read, so only BMP files that reader
 * accepts succeed.
 */
#include "core/configuration/pictures/BmpDecoder.h"

#include "core/configuration/pictures/BmpFile.h"

namespace quorint {

std::optional<Picture> BmpDecoder::decode(const std::filesystem::path& file) {
    return BmpFile::read(file);
}

}  // namespace quorint

// Company pictures: any file either decodes to a picture whose pixels are all there, or is
// refused.
#include "FuzzInput.h"
#include "core/configuration/pictures/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::fuzz::FuzzInput;
    static const auto file = FuzzInput::scratchFile("picture.bmp");
    FuzzInput::writeFile(file, FuzzInput(data, size).text());
    const auto picture = quorint::BmpDecoder().decode(file);
    if (picture && (picture->width <= 0 || picture->height <= 0 ||
                    picture->rgb.size() != picture->pixelCount() * 3)) {
        FuzzInput::fail();
    }
    return 0;
}

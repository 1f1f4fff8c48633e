#pragma once

#include <filesystem>

namespace quorint::test {

// 24-bit Windows bitmaps of the kinds a company chooses as its logo or stamp.
class Bitmaps {
  public:
    // A dark frame around a light square.
    static void framed(const std::filesystem::path& file, int width, int height);
    // A drawn logo: a few flat colours, lettering-like bars and a soft gradient band, as a
    // logo made in a drawing program is.
    static void logo(const std::filesystem::path& file, int width, int height);
    // A photograph-like picture: every pixel differs from its neighbours a little.
    static void photo(const std::filesystem::path& file, int width, int height);
    // The bitmap `bitmap` of `width` x `height` pixels saved as a baseline JPEG `jpeg` of the
    // same size (in grey with `grey`), as a camera or an image editor would save it; made with
    // pdftoppm through a page of the bitmap's size.
    static void jpeg(const std::filesystem::path& bitmap, int width, int height,
                     const std::filesystem::path& jpeg, bool grey = false);
};

}  // namespace quorint::test

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorint::test {

// A grey picture of a rendered page, read from and written to PNG files, and compared with a
// reference pixel by pixel.
class PageImage {
  public:
    // Renders page 1 of a PDF with pdftoppm in grey at `dpi`; throws std::runtime_error when
    // pdftoppm fails.
    static PageImage render(const std::filesystem::path& pdf, int dpi,
                            const std::filesystem::path& work);
    // Throws std::runtime_error when the file is not a readable PNG.
    static PageImage read(const std::filesystem::path& png);
    void write(const std::filesystem::path& png) const;

    struct Difference {
        // Pixels whose grey levels differ by more than the tolerance; every pixel when the
        // sizes differ.
        std::size_t pixels = 0;
        // White where the pictures agree, black where they differ, grey elsewhere.
        std::vector<std::uint8_t> map;
    };
    Difference compare(const PageImage& reference, int tolerance) const;
    PageImage withPixels(std::vector<std::uint8_t> pixels) const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return pixels_.size(); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quorint::test

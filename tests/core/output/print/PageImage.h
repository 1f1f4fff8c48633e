#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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

    // Renders page 1 of `pdf` at 100 dpi and counts the pixels that differ from the reviewed
    // picture references/<name>.png by more than a small tolerance; empty when there is no
    // such reference. The rendering, and the map of differing pixels when more than
    // `allowed` differ, are left in print-render/ of the build folder for a look.
    static std::optional<std::size_t> againstReference(const std::filesystem::path& pdf,
                                                       const std::string& name,
                                                       const std::filesystem::path& work,
                                                       std::size_t allowed);
    PageImage withPixels(std::vector<std::uint8_t> pixels) const;
    // Pixels of a page rendered at `dpi` that are not white within `millimetres` of an edge.
    std::size_t markedNearEdges(double millimetres, int dpi) const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return pixels_.size(); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quorint::test

/*
 * Renders a PDF page to a grayscale PNG with pdftoppm, reads and writes 8-bit gray pixels through
 * libpng's simplified API, and measures pages. A page can be compared pixel by pixel with another,
 * or checked for marked pixels in a band along its edges. againstReference ties these together: it
 * renders at 100 dpi, compares with the stored reference, and leaves the rendering, plus a
 * difference map when too many pixels differ, in print-render/ under the current folder.
 */
#include "PageImage.h"

#include <png.h>

#include <cstdlib>
#include <stdexcept>

#include "TestPaths.h"

namespace quorint::test {

PageImage PageImage::render(const std::filesystem::path& pdf, int dpi,
                            const std::filesystem::path& work) {
    const std::filesystem::path prefix = work / "render";
    // -singlefile makes pdftoppm write exactly prefix + ".png" with no page number, which is the
    // name read() then opens; -gray writes one grey channel.
    const std::string command = "pdftoppm -q -gray -png -singlefile -r " + std::to_string(dpi) +
                                " '" + pdf.string() + "' '" + prefix.string() + "'";
    // A non-zero exit status throws instead of returning an empty page.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("pdftoppm failed: " + command);
    return read(prefix.string() + ".png");
}

PageImage PageImage::read(const std::filesystem::path& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, png.c_str()) == 0) {
        throw std::runtime_error("cannot read " + png.string() + ": " + image.message);
    }
    // Set after begin_read, so libpng converts whatever the file holds to one grey byte per pixel;
    // PNG_IMAGE_SIZE then sizes the buffer for that format.
    image.format = PNG_FORMAT_GRAY;
    PageImage page;
    page.width_ = static_cast<int>(image.width);
    page.height_ = static_cast<int>(image.height);
    page.pixels_.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 packs the rows with no padding, which matches the y × width + x indexing used
    // elsewhere.
    if (png_image_finish_read(&image, nullptr, page.pixels_.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot decode " + png.string() + ": " + image.message);
    }
    return page;
}

void PageImage::write(const std::filesystem::path& png) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_GRAY;
    if (png_image_write_to_file(&image, png.c_str(), 0, pixels_.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write " + png.string() + ": " + image.message);
    }
}

PageImage::Difference PageImage::compare(const PageImage& reference, int tolerance) const {
    Difference difference;
    // Pages of different sizes count every pixel as differing, and the map is all black.
    if (width_ != reference.width_ || height_ != reference.height_) {
        difference.pixels = pixels_.size();
        difference.map.assign(pixels_.size(), 0);
        return difference;
    }
    difference.map.resize(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const int delta = std::abs(int{pixels_[i]} - int{reference.pixels_[i]});
        if (delta > tolerance) ++difference.pixels;
        // In the map, black marks a pixel past the tolerance, mid grey a smaller difference, and
        // white an identical pixel. With tolerance 32, a delta of 40 gives 0 and is counted, while
        // a delta of 5 gives 128.
        difference.map[i] = delta > tolerance ? 0 : delta > 0 ? 128 : 255;
    }
    return difference;
}

// Keeps this page's size and swaps the pixels. The caller must pass width × height bytes, as the
// difference map has.
PageImage PageImage::withPixels(std::vector<std::uint8_t> pixels) const {
    PageImage page = *this;
    page.pixels_ = std::move(pixels);
    return page;
}

std::size_t PageImage::markedNearEdges(double millimetres, int dpi) const {
    // The band is truncated to whole pixels: 5 mm at 100 dpi is 19.68, so 19.
    const int band = static_cast<int>(millimetres / 25.4 * dpi);
    std::size_t marked = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const bool near = x < band || y < band || x >= width_ - band || y >= height_ - band;
            // Only pixels darker than 250 count, so near-white specks do not.
            if (near && pixels_[static_cast<std::size_t>(y * width_ + x)] < 250) ++marked;
        }
    }
    return marked;
}

std::optional<std::size_t> PageImage::againstReference(const std::filesystem::path& pdf,
                                                       const std::string& name,
                                                       const std::filesystem::path& work,
                                                       std::size_t allowed) {
    const PageImage page = render(pdf, 100, work);
    const std::filesystem::path out = std::filesystem::current_path() / "print-render";
    std::filesystem::create_directories(out);
    const std::filesystem::path reference =
        TestPaths::source() / "tests/core/output/print/references" / (name + ".png");
    if (!std::filesystem::exists(reference)) {
        page.write(out / (name + ".png"));
        return std::nullopt;
    }
    // The grey tolerance is fixed at 32; `allowed` only bounds how many pixels may exceed it.
    const Difference difference = page.compare(read(reference), 32);
    // Files are written only on a failure, so passing runs leave print-render/ unchanged for this
    // name.
    if (difference.pixels > allowed) {
        page.write(out / (name + ".png"));
        page.withPixels(difference.map).write(out / (name + "-diff.png"));
    }
    // The count is returned even when within `allowed`, so the caller decides.
    return difference.pixels;
}

}  // namespace quorint::test

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorint {

// A decoded picture: rows from the top, three bytes per pixel in the order red, green, blue.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::size_t pixelCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

}  // namespace quorint

#pragma once

#include <filesystem>

#include "core/output/layouts/LayoutInputs.h"
#include "core/output/records/ReceiptRecord.h"

namespace quorint {

class Clock;

// Draws a receipt as one A4 page holding it three times, one copy under the other, separated
// by dashed cutting lines, each copy in its own colours (blue, red and green, or all black).
// Coordinates are millimetres from the lower-left corner; every copy is the first one moved
// down by 99 mm per copy.
class ReceiptLayout {
  public:
    // Writes the PDF to `file`. Throws std::runtime_error when the file cannot be written; a
    // partly written file may then remain.
    static void draw(const ReceiptRecord& record, const LayoutInputs& inputs,
                     const std::filesystem::path& file, const Clock& clock);
};

}  // namespace quorint

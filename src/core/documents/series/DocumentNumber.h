#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorint {

// A document number is text (NumarDocument); the numbering rule reads it by its numeric
// value. The database reads it the same way (SchemaUpgrade::kNumarDocumentValue), so both
// must agree on every text.
class DocumentNumber {
  public:
    // The value of the leading digits: "0012" is 12, "12/A" is 12, "A12" and " 12" are 0.
    // Numbers past the 64-bit range read as its greatest value, as the database reads them.
    static std::int64_t valueOf(std::string_view number);
    // The value after a value; throws std::overflow_error past the 64-bit range.
    static std::int64_t after(std::int64_t value);
    // The number after a value, written without leading zeros: 12 is followed by "13".
    static std::string following(std::int64_t value);
};

}  // namespace quorint

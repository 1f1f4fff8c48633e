#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The running state of an SQL aggregate over a text column, such as an exact sum of amounts
// stored as text: one object per group, fed each row's text, asked once for the result.
class TextAggregate {
  public:
    virtual ~TextAggregate() = default;
    // NULL reaches it as empty text.
    virtual void add(std::string_view text) = 0;
    // Also asked of a group without rows.
    virtual std::string result() const = 0;
};

}  // namespace quorint

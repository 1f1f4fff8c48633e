#pragma once

#include <string>
#include <vector>

namespace quorint {

// The "Nr.crt" cell of a list: every row's position, 1, 2, 3… from the top, written again
// after every fill and every sort so the numbers always read in order.
class RunningNumbers {
  public:
    template <typename Row>
    static void Pune_nrcrt(std::vector<Row>& rows, std::string Row::*cell) {
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].*cell = std::to_string(i + 1);
    }
};

}  // namespace quorint

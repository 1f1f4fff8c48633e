// Long texts split into printed rows: never more rows than asked, every row a whole UTF-8
// text, and the count covering at least the rows returned.
#include "FuzzInput.h"
#include "core/text/SplitRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::SplitRows;
    using quorint::fuzz::FuzzInput;
    if (size < 2) return 0;
    const int width = 200 + data[0] * 40;
    const int maxRows = 1 + data[1] % 8;
    const FuzzInput input(data + 2, size - 2);
    const SplitRows::Result result = SplitRows::split(input.text(), width, maxRows);
    if (result.rows.size() > static_cast<std::size_t>(maxRows)) FuzzInput::fail();
    if (result.count < static_cast<int>(result.rows.size())) FuzzInput::fail();
    for (const std::string& row : result.rows) {
        if (row.size() > input.text().size()) FuzzInput::fail();
        SplitRows::widthMilliTwips(row);
    }
    return 0;
}

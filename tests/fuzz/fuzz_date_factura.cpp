// The text of a collection naming the invoices it pays, as stored and as shown.
#include "FuzzInput.h"
#include "core/collections/DateFactura.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::DateFactura;
    using quorint::fuzz::FuzzInput;
    const FuzzInput input(data, size);
    const std::string_view text = input.text();
    if (DateFactura::shown(text).size() > text.size()) FuzzInput::fail();
    const std::string free = DateFactura::withoutInvoice(text);
    if (DateFactura::shown(free) != text) FuzzInput::fail();
    return 0;
}

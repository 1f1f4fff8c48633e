// The text of a collection naming the invoices it pays, as stored and as read back.
#include "FuzzInput.h"
#include "core/collections/DateFactura.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::DateFactura;
    using quorint::fuzz::FuzzInput;
    const FuzzInput input(data, size);
    const std::string_view text = input.text();
    if (DateFactura::shown(text).size() > text.size()) FuzzInput::fail();
    // Only an entry "<invoice> / <date>" names an invoice.
    if (text.find(" / ") == std::string_view::npos && !DateFactura::invoiceKeys(text).empty()) {
        FuzzInput::fail();
    }
    DateFactura::paysSeveralInvoices(text);
    const std::string free = DateFactura::withoutInvoice(text);
    if (DateFactura::shown(free) != text) FuzzInput::fail();
    return 0;
}

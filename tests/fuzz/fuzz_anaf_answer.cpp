// The tax authority's answer to a lookup by fiscal code: any answer is read or refused.
#include "FuzzInput.h"
#include "core/efactura/AnafClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::fuzz::FuzzInput;
    const std::string_view text = FuzzInput(data, size).text();
    quorint::AnafClient::parse(text);
    quorint::AnafClient::digitsOf(text);
    return 0;
}

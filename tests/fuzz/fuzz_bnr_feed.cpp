// The National Bank's daily feed: any answer is read or refused, and every rate kept is a
// positive amount.
#include "FuzzInput.h"
#include "core/documents/currency/BnrFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::fuzz::FuzzInput;
    const auto days = quorint::BnrFeed::parse(FuzzInput(data, size).text());
    if (!days) return 0;
    for (const auto& day : *days) {
        if (!day.date.ok()) FuzzInput::fail();
        for (const auto& [currency, rate] : day.rates) {
            if (currency.empty() || !(rate > quorint::Amount{})) FuzzInput::fail();
        }
    }
    return 0;
}

// Amount texts: any text reads without failing, and what the program writes reads back as the
// same amount.
#include "FuzzInput.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::AmountText;
    using quorint::fuzz::FuzzInput;
    const FuzzInput input(data, size);
    const auto pieces = input.parts(2);
    const quorint::Amount value = AmountText::read(pieces[0]);

    const std::string plain = AmountText::plain(value);
    if (AmountText::plain(AmountText::read(plain)) != plain) FuzzInput::fail();
    const std::string twoDecimals = AmountText::fmt2(value);
    if (AmountText::fmt2(AmountText::read(twoDecimals)) != twoDecimals) FuzzInput::fail();
    // A pattern from the input too: formatting never fails, whatever the user's settings say.
    AmountText::format(value, pieces[1]);
    return 0;
}

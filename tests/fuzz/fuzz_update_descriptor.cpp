// The update site's descriptor, signed as the site signs it, so the fuzzer reaches the fields
// behind the signature: an installer name it yields never leaves the program folder.
#include "FuzzInput.h"
#include "SigningKey.h"
#include "core/update/ProgramVersion.h"
#include "core/update/UpdateDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::UpdateDescriptor;
    using quorint::fuzz::FuzzInput;
    static const quorint::test::SigningKey key;
    const FuzzInput input(data, size);
    const auto pieces = input.parts(2);
    // As fetched, with a signature of the site, and as anything else.
    const std::string signed_ = key.descriptor(pieces[0]);
    for (const std::string& content : {signed_, std::string(input.text())}) {
        const auto descriptor = UpdateDescriptor::parse(content, key.publicKeyHex());
        if (!descriptor) continue;
        const std::string installer = descriptor->installerName();
        if (installer.find('/') != std::string::npos || installer.find('\\') != std::string::npos ||
            installer == "." || installer == "..") {
            FuzzInput::fail();
        }
        descriptor->forThisProduct();
        descriptor->offeredVersion();
        descriptor->bannerAllowed();
        descriptor->bannerLink();
        if (descriptor->bannerInterval() <= 0) FuzzInput::fail();
    }
    return 0;
}

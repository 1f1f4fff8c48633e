#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Ed25519 signatures (OpenSSL) over what the update site publishes: nothing downloaded is
// trusted unless the maker's key signed it.
class SignatureCheck {
  public:
    // True when `signatureHex` (128 hexadecimal digits) is a valid signature of `message` by
    // the key `publicKeyHex` (64 hexadecimal digits, the raw 32-byte public key). Any
    // malformed key or signature, an empty key included, is false.
    static bool verify(std::string_view publicKeyHex, std::string_view message,
                       std::string_view signatureHex);

    // The bytes written by `hex` (either letter case); empty for anything that is not pairs
    // of hexadecimal digits.
    static std::string fromHex(std::string_view hex);
};

}  // namespace quorint

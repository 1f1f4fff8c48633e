/*
 * Checks Ed25519 signatures with OpenSSL. fromHex decodes the key and the signature, the raw key
 * becomes an EVP_PKEY, and a single EVP_DigestVerify call checks the message.
 */
#include "core/update/SignatureCheck.h"

#include <openssl/evp.h>

#include <memory>

namespace quorint {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string SignatureCheck::fromHex(std::string_view hex) {
    // An odd number of digits cannot form whole bytes.
    if (hex.size() % 2 != 0) return {};
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return {};
        // Example: "3a" gives 3 * 16 + 10 = 58.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

bool SignatureCheck::verify(std::string_view publicKeyHex, std::string_view message,
                            std::string_view signatureHex) {
    const std::string key = fromHex(publicKeyHex);
    const std::string signature = fromHex(signatureHex);
    // Ed25519 keys are 32 bytes and signatures 64. A fromHex failure gives an empty string and
    // fails here too.
    if (key.size() != 32 || signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key.data()), key.size()),
        &EVP_PKEY_free);
    if (!publicKey) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message goes
    // to one EVP_DigestVerify call instead of update steps.
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) {
        return false;
    }
    // Only 1 means a valid signature; 0 is a mismatch, and other values are errors.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

}  // namespace quorint

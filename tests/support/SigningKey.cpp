/*
 * Wraps one OpenSSL Ed25519 key for tests: it signs texts and gives the public key, both as
 * lowercase hexadecimal.
 */
#include "SigningKey.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace quorint::test {

namespace {

// Writes two digits per byte, the high half first: the byte 0xA7 gives "a7".
std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
    return text;
}

// The header holds key_ as void*; every use casts it back here.
EVP_PKEY* pkey(void* key) { return static_cast<EVP_PKEY*>(key); }

}  // namespace

SigningKey::SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {
    if (key_ == nullptr) throw std::runtime_error("cannot make an Ed25519 key");
}

SigningKey::~SigningKey() { EVP_PKEY_free(pkey(key_)); }

std::string SigningKey::publicKeyHex() const {
    unsigned char raw[32];
    std::size_t size = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(pkey(key_), raw, &size) != 1) {
        throw std::runtime_error("cannot read the public key");
    }
    return hex(raw, size);
}

std::string SigningKey::sign(std::string_view message) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    std::size_t size = sizeof signature;
    // Ed25519 signs the whole message in one call with no separate digest, hence the null digest
    // in the init call. The context is freed before ok is checked, so a failure does not leak it.
    const bool ok =
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, pkey(key_)) == 1 &&
        EVP_DigestSign(context, signature, &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!ok) throw std::runtime_error("cannot sign");
    return hex(signature, size);
}

std::string SigningKey::descriptor(std::string_view updateText) const {
    // The signature covers exactly updateText, and each line ends with CRLF.
    return "Update=" + std::string(updateText) + "\r\nSignature=" + sign(updateText) + "\r\n";
}

}  // namespace quorint::test

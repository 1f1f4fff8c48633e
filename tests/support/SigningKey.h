#pragma once

#include <string>
#include <string_view>

namespace quorint::test {

// An Ed25519 key pair made for one test: the update site's signing key.
class SigningKey {
  public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // The raw public key as 64 hexadecimal digits, as UpdatePublicKey holds it.
    std::string publicKeyHex() const;
    // The signature of `message` as 128 hexadecimal digits.
    std::string sign(std::string_view message) const;
    // An update.file: the "Update" line and its "Signature" line.
    std::string descriptor(std::string_view updateText) const;

  private:
    void* key_;
};

}  // namespace quorint::test

/*
 * Computes the MD5 and SHA-256 of a file in one reading. Both OpenSSL contexts are fed the same
 * blocks, then each digest is finished and written as upper-case hex. The md5 and sha256 helpers
 * run the whole reading and keep one result.
 */
#include "core/update/FileDigest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

namespace quorint {

namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Returns a context set to the algorithm, or null when allocation or initialisation fails. The
// unique_ptr frees it on every return.
Context started(const EVP_MD* algorithm) {
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context && EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1) context.reset();
    return context;
}

std::optional<std::string> finished(EVP_MD_CTX* context) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &size) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // The high nibble comes first: byte 0x3A gives "3A".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::optional<FileDigest::Digests> FileDigest::of(const std::filesystem::path& file,
                                                  const std::function<void()>& pause) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const Context md5 = started(EVP_md5());
    const Context sha256 = started(EVP_sha256());
    if (!md5 || !sha256) return std::nullopt;
    std::array<char, kBlock> block{};
    std::size_t blocks = 0;
    // The last, short read sets eof and fail, but gcount still counts its bytes, so they are
    // hashed before the loop ends.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        if (EVP_DigestUpdate(md5.get(), block.data(), got) != 1 ||
            EVP_DigestUpdate(sha256.get(), block.data(), got) != 1) {
            return std::nullopt;
        }
        // With 1024-byte blocks, a 120-block file calls pause twice, after blocks 50 and 100.
        if (++blocks % kBlocksBetweenPauses == 0 && pause) pause();
    }
    // bad() marks a read error, unlike the eof that ends every complete reading.
    if (in.bad()) return std::nullopt;
    auto md5Text = finished(md5.get());
    auto sha256Text = finished(sha256.get());
    if (!md5Text || !sha256Text) return std::nullopt;
    return Digests{.md5 = std::move(*md5Text), .sha256 = std::move(*sha256Text)};
}

std::string FileDigest::md5(const std::filesystem::path& file, const std::function<void()>& pause) {
    const auto digests = of(file, pause);
    return digests ? digests->md5 : std::string();
}

std::string FileDigest::sha256(const std::filesystem::path& file,
                               const std::function<void()>& pause) {
    const auto digests = of(file, pause);
    return digests ? digests->sha256 : std::string();
}

}  // namespace quorint

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorint {

// The digests of a downloaded file, as the update descriptor writes them: MD5 (RFC 1321) and
// SHA-256 (FIPS 180-4), each in upper-case hexadecimal digits, two per byte in digest order.
class FileDigest {
  public:
    static constexpr std::size_t kBlock = 1024;
    static constexpr std::size_t kBlocksBetweenPauses = 50;

    struct Digests {
        std::string md5;
        std::string sha256;
    };

    // Both digests from one reading of the file; nullopt when it cannot be read. `pause` is
    // called after every 50 blocks so a window stays responsive.
    static std::optional<Digests> of(const std::filesystem::path& file,
                                     const std::function<void()>& pause = {});

    // 32 digits; empty text when the file cannot be read, which matches no checksum.
    static std::string md5(const std::filesystem::path& file,
                           const std::function<void()>& pause = {});
    // 64 digits; empty text when the file cannot be read.
    static std::string sha256(const std::filesystem::path& file,
                              const std::function<void()>& pause = {});
};

}  // namespace quorint

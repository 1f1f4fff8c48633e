#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace quorint {

// The MD5 digest (RFC 1321) of a downloaded file, as the update descriptor writes it.
class FileDigest {
  public:
    static constexpr std::size_t kBlock = 1024;
    static constexpr std::size_t kBlocksBetweenPauses = 50;

    // 32 upper-case hexadecimal digits, two per byte in digest order; empty text when the file
    // cannot be read, which matches no checksum. `pause` is called after every 50 blocks so a
    // window stays responsive.
    static std::string md5(const std::filesystem::path& file,
                           const std::function<void()>& pause = {});
};

}  // namespace quorint

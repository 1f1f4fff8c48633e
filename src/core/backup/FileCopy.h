#pragma once

#include <cstddef>
#include <filesystem>

namespace quorint {

// The exact copy of one file that the backups use.
class FileCopy {
  public:
    static constexpr std::size_t kBlock = 32768;

    // Copies `source` byte for byte to `destination`: first the leading (size modulo 32768)
    // bytes, then whole blocks of 32768. The bytes go to a temporary file beside the
    // destination, renamed over it only once complete, so a failed copy (a folder that cannot
    // be written, a full disk) leaves an earlier destination as it was. Returns 0, or the
    // negated error number of the first failure; never throws for a file failure.
    static int CopyFile(const std::filesystem::path& source,
                        const std::filesystem::path& destination);

    // Deletes the file when it exists; every failure is ignored.
    static void DeleteFileIfExist(const std::filesystem::path& path);

    // The temporary name a copy to `destination` is written under.
    static std::filesystem::path temporaryFor(const std::filesystem::path& destination);
};

}  // namespace quorint

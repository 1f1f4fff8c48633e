#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorint {

// A zip archive written in-process (libzip), so the backup needs no outside archiver.
class ZipArchive {
  public:
    static constexpr int kLevel = 4;

    // Writes `archive` (replacing it) holding each of `files` at its top level under its own
    // name, deflated at `level`, and with a `password` each encrypted with AES-256 (WinZip
    // AES, which the common archivers open). Throws std::runtime_error when a file cannot be
    // read or the archive cannot be written; a failed write leaves no archive.
    static void write(const std::filesystem::path& archive,
                      const std::vector<std::filesystem::path>& files, int level = kLevel,
                      const std::string& password = {});
};

}  // namespace quorint

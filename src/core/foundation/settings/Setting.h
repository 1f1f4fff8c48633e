#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorint {

class Prompter;

// How the program reads its settings: a setting that cannot be read (the file or its folder is
// missing, unreadable or not a file) counts as absent, so the program goes on with empty text
// as it does for a missing key. A section or key name that the format cannot hold is a
// mistake in the program and still throws std::invalid_argument.
//
// And how it writes a setting the user chose: a write the file refuses (a full disk, a folder
// or file the user may not write) is told to the user, since the choice is lost with it.
class Setting {
  public:
    static std::string read(const std::filesystem::path& file, std::string_view section,
                            std::string_view key);

    // True once the value is in the file. False when the file could not be written: the user
    // has been shown which file and why, and the file keeps its older value.
    static bool write(const std::filesystem::path& file, std::string_view section,
                      std::string_view key, std::string_view value, Prompter& prompter);
};

}  // namespace quorint

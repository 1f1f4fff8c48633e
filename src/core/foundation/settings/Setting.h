#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorint {

// How the program reads its settings: a setting that cannot be read (the file or its folder is
// missing, unreadable or not a file) counts as absent, so the program goes on with empty text
// as it does for a missing key. A section or key name that the format cannot hold is a
// mistake in the program and still throws std::invalid_argument.
class Setting {
  public:
    static std::string read(const std::filesystem::path& file, std::string_view section,
                            std::string_view key);
};

}  // namespace quorint

#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace quorint::test {

// Small file helpers for the registry tests.
class Files {
  public:
    static void write(const std::filesystem::path& file, const std::string& content);
    static std::string read(const std::filesystem::path& file);
    // Every path below `root`, relative to it.
    static std::set<std::string> tree(const std::filesystem::path& root);
};

}  // namespace quorint::test

/*
 * Wrappers over std::filesystem and file streams that tests use to lay out, read back and list
 * files.
 */
#include "Files.h"

#include <fstream>
#include <iterator>

namespace quorint::test {

void Files::write(const std::filesystem::path& file, const std::string& content) {
    // Parent folders are made first, so a test can write a deep path at once; truncation replaces
    // any old content.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string Files::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Files::tree(const std::filesystem::path& root) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Folders are listed as well as files, sorted by the set.
        paths.insert(std::filesystem::relative(entry.path(), root).string());
    }
    return paths;
}

}  // namespace quorint::test

#pragma once

#include <filesystem>

namespace quorint::test {

// The folders of this checkout and its build tree. They live in one object file so that the
// compiled tests do not depend on where the checkout lies, and a compiler cache filled by one
// clone serves another.
class TestPaths {
  public:
    // The repository's top folder.
    static std::filesystem::path source();
    // share/quorint of the build tree: the shipped files as the programs find them.
    static std::filesystem::path share();
    // bin/ of the build tree.
    static std::filesystem::path bin();
    // tests/support, for the helper scripts kept beside these sources.
    static std::filesystem::path support();
};

}  // namespace quorint::test

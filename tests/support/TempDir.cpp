/*
 * Makes a uniquely named folder in the system temporary folder, retrying with new random names
 * until one is created, and deletes it on destruction.
 */
#include "TempDir.h"

#include <random>
#include <string>

namespace quorint::test {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("quorint-test-" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quorint::test

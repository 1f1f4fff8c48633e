/*
 * Returns the checkout and build-tree folders as paths built from values fixed at compile time by
 * four macros.
 */
#include "TestPaths.h"

namespace quorint::test {

std::filesystem::path TestPaths::source() { return QUORINT_SOURCE_DIR; }

std::filesystem::path TestPaths::share() { return QUORINT_SHARE_DIR; }

std::filesystem::path TestPaths::bin() { return QUORINT_BIN_DIR; }

std::filesystem::path TestPaths::support() { return QUORINT_TEST_SUPPORT_DIR; }

}  // namespace quorint::test

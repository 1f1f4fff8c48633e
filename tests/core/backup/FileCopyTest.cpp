/*
 * Tests FileCopy::CopyFile. It returns 0 on success or a negated errno. It writes through the
 * temporary path given by temporaryFor, and replaces an existing target only when the copy is
 * complete. The result is readable and writable by its owner only. DeleteFileIfExist is checked to
 * remove a file and to pass quietly over one that is missing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "FileSizeLimit.h"
#include "Files.h"
#include "TempDir.h"
#include "core/backup/FileCopy.h"

namespace quorint {
namespace {

using test::Files;

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // Every position distinct enough that a block written twice or out of order shows.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

class FileCopyExact : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FileCopyExact, CopiesEveryByteInOrder) {
    test::TempDir dir;
    const std::string bytes = pattern(GetParam());
    Files::write(dir.path() / "RO1.db", bytes);
    // A zero result means success. The temporary file must be gone afterwards as well.
    ASSERT_EQ(FileCopy::CopyFile(dir.path() / "RO1.db", dir.path() / "copy.db"), 0);
    EXPECT_EQ(Files::read(dir.path() / "copy.db"), bytes);
    EXPECT_FALSE(std::filesystem::exists(FileCopy::temporaryFor(dir.path() / "copy.db")));
}

// Empty, a leading part alone, one block alone, a block and one byte, many blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, FileCopyExact,
                         ::testing::Values(0, 100, 32768, 32769, 5 * 1024 * 1024 + 17));

TEST(FileCopy, ReplacesTheEarlierCopyOwnerOnly) {
    test::TempDir dir;
    Files::write(dir.path() / "new.db", "new");
    Files::write(dir.path() / "copy.db", "an older and longer copy");
    ASSERT_EQ(FileCopy::CopyFile(dir.path() / "new.db", dir.path() / "copy.db"), 0);
    EXPECT_EQ(Files::read(dir.path() / "copy.db"), "new");
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "copy.db").c_str(), &info), 0);
    // Only the permission bits are compared. 0600 means read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FileCopy, AFailedCopyLeavesTheEarlierCopyIntact) {
    test::TempDir dir;
    Files::write(dir.path() / "big.db", pattern(200000));
    Files::write(dir.path() / "copy.db", "yesterday's backup");
    int result = 0;
    {
        // The 100000-byte limit is below the 200000-byte source, so the write fails with EFBIG,
        // returned negated. The old target and no temporary file remain.
        const test::FileSizeLimit fullDisk(100000);
        result = FileCopy::CopyFile(dir.path() / "big.db", dir.path() / "copy.db");
    }
    EXPECT_EQ(result, -EFBIG);
    EXPECT_EQ(Files::read(dir.path() / "copy.db"), "yesterday's backup");
    EXPECT_FALSE(std::filesystem::exists(FileCopy::temporaryFor(dir.path() / "copy.db")));
}

TEST(FileCopy, ReportsTheErrorOfAMissingSourceOrFolder) {
    test::TempDir dir;
    Files::write(dir.path() / "RO1.db", "x");
    EXPECT_EQ(FileCopy::CopyFile(dir.path() / "missing.db", dir.path() / "copy.db"), -ENOENT);
    // A missing destination folder reports ENOENT as well, and neither call leaves a copy behind.
    EXPECT_EQ(FileCopy::CopyFile(dir.path() / "RO1.db", dir.path() / "no" / "copy.db"), -ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "copy.db"));
}

TEST(FileCopy, DeleteFileIfExistIgnoresAMissingFile) {
    test::TempDir dir;
    Files::write(dir.path() / "a", "x");
    FileCopy::DeleteFileIfExist(dir.path() / "a");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a"));
    EXPECT_NO_THROW(FileCopy::DeleteFileIfExist(dir.path() / "a"));
}

}  // namespace
}  // namespace quorint

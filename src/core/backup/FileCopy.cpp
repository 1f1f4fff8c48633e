/*
 * Copies one regular file into a temporary ".part" beside the destination, syncs and closes it,
 * then renames it into place. The helpers loop on read and write until each block is whole. Inside
 * them errors are positive errno values; CopyFile returns them negated.
 */
#include "core/backup/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "core/platform/FileDescriptor.h"

namespace quorint {

namespace {

int readFully(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        // A call interrupted by a signal is retried; any other failure returns its errno.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // The source shrank under us: the copy would not be exact.
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int writeFully(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // Same retry rule as readFully; a short write continues from where it stopped.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int copyBytes(int from, int to, std::size_t size) {
    std::vector<char> block(FileCopy::kBlock);
    // The remainder goes first, so every later pass is a full block: 70000 bytes copy as 4464,
    // then 32768 twice. An exact multiple starts with an empty pass, and 0 bytes copy nothing.
    std::size_t part = size % FileCopy::kBlock;
    for (std::size_t left = size; left > 0; left -= part, part = FileCopy::kBlock) {
        if (const int error = readFully(from, block.data(), part); error != 0) return error;
        if (const int error = writeFully(to, block.data(), part); error != 0) return error;
    }
    return 0;
}

}  // namespace

std::filesystem::path FileCopy::temporaryFor(const std::filesystem::path& destination) {
    std::filesystem::path temporary = destination;
    temporary += ".part";
    return temporary;
}

int FileCopy::CopyFile(const std::filesystem::path& source,
                       const std::filesystem::path& destination) {
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) return -errno;
    struct stat info {};
    if (::fstat(from.get(), &info) != 0) return -errno;
    // The size from fstat is what the loop copies, so anything but a regular file is refused with
    // EINVAL.
    if (!S_ISREG(info.st_mode)) return -EINVAL;

    const std::filesystem::path temporary = temporaryFor(destination);
    // Owner-only: the copy of a company's file holds what the original does.
    FileDescriptor to(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (to.get() < 0) return -errno;
    int error = copyBytes(from.get(), to.get(), static_cast<std::size_t>(info.st_size));
    if (error == 0 && ::fsync(to.get()) != 0) error = errno;
    // The close result counts only when nothing failed before it, so the first failure is the one
    // returned.
    if (const int closed = to.close(); error == 0) error = closed;
    if (error == 0 && std::rename(temporary.c_str(), destination.c_str()) != 0) error = errno;
    // On any failure the partial temporary is removed and the destination is left as it was.
    if (error != 0) {
        ::unlink(temporary.c_str());
        return -error;
    }
    return 0;
}

void FileCopy::DeleteFileIfExist(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace quorint

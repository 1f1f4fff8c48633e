/*
 * Closes the descriptor once: close() sets it to -1, so the destructor skips it.
 */
#include "core/platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quorint {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
}

}  // namespace quorint

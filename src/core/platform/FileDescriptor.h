#pragma once

namespace quorint {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, returning 0 or the error number of the close (a write the disk refused can
    // surface only here).
    int close();

  private:
    int fd_;
};

}  // namespace quorint

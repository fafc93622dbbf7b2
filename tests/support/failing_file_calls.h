// File system calls that fail one step of a file replacement the way a full
// disk or a read-only folder makes it fail; every other call is the system's.
#ifndef ARTICLECHECK_TESTS_SUPPORT_FAILING_FILE_CALLS_H_
#define ARTICLECHECK_TESTS_SUPPORT_FAILING_FILE_CALLS_H_

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "storage/atomic_file.h"

namespace articlecheck {

class FailingCalls : public FileSystemCalls {
 public:
  // kMakeTemp fails the creation of the new file beside the target.
  enum class Step { kMakeTemp, kWrite, kSync, kClose, kRename };
  // `error` is the errno the failing call leaves.
  FailingCalls(Step step, int error) : step_(step), error_(error) {}

  int CreateNew(const char* path, FileAccess access) override {
    if (step_ == Step::kMakeTemp) return Fail();
    return FileSystemCalls::CreateNew(path, access);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    // The first call writes a little, as a disk does before it fills up.
    if (step_ == Step::kWrite && written_++ > 0) return Fail();
    return FileSystemCalls::Write(fd, data, std::min<std::size_t>(size, 8));
  }
  int Sync(int fd) override { return step_ == Step::kSync ? Fail() : FileSystemCalls::Sync(fd); }
  int Close(int fd) override {
    if (step_ != Step::kClose) return FileSystemCalls::Close(fd);
    FileSystemCalls::Close(fd);
    return Fail();
  }
  int Rename(const char* from, const char* to) override {
    return step_ == Step::kRename ? Fail() : FileSystemCalls::Rename(from, to);
  }

 private:
  int Fail() {
    errno = error_;
    return -1;
  }
  Step step_;
  int error_;
  int written_ = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_FAILING_FILE_CALLS_H_

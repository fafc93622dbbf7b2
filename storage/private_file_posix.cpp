/*
 * Reads a whole regular file on POSIX through one descriptor: open, fstat, then read until end of
 * file. It also reports whether group or others hold any permission bit.
 */
#include "storage/private_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/translation.h"

namespace articlecheck {

// The mode is read through the descriptor the bytes come from, so it belongs
// to the bytes read.
ReadResult ReadWholeFile(const std::string& path, std::string* content, bool* readable_by_others,
                         std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing path counts as kMissing; any other open error is a failure.
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  struct stat info {};
  // A folder, device or pipe is refused only after it has been opened, so its descriptor must be
  // closed here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    *error = Format(_("%s: not a regular file"), path.c_str());
    return ReadResult::kFailed;
  }
  *readable_by_others = (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
  content->clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried rather than reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      *error = Format(_("%s: cannot read: %s"), path.c_str(), std::strerror(errno));
      return ReadResult::kFailed;
    }
    if (n == 0) break;
    content->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::kRead;
}

}  // namespace articlecheck

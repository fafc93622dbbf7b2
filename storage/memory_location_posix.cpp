#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/translation.h"
#include "storage/file_path.h"
#include "storage/memory_location.h"
#include "storage/private_folder.h"

namespace articlecheck {

namespace {

constexpr mode_t kFileMode = 0600;

std::string Problem(const std::string& path, const char* what) {
  return path + ": " + _(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string DefaultMemoryPath() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && *cache != '\0') {
    return std::string(cache) + "/articlecheck/memory.sqlite3";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::string(home) + "/.cache/articlecheck/memory.sqlite3";
  }
  return "";
}

bool PrepareMemoryFile(const std::string& path, std::string* error) {
  // The folder is the program's own (DefaultMemoryPath): narrowed when it
  // exists with wider access. A file at the root or beside the working
  // folder has no folder of its own to make.
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 &&
      !MakePrivateFolder(FolderOf(path), ExistingFolder::kNarrow, error)) {
    return false;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  if (fd < 0) {
    *error = Problem(path, N_("cannot open the file"));
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) {
    errno = EINVAL;
    *error = Problem(path, N_("not a regular file"));
  } else if ((info.st_mode & 0777) != kFileMode && ::fchmod(fd, kFileMode) != 0) {
    *error = Problem(path, N_("cannot make the file private"));
    ok = false;
  }
  ::close(fd);
  return ok;
}

}  // namespace articlecheck

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/translation.h"
#include "storage/memory_location.h"

namespace articlecheck {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string Problem(const std::string& path, const char* what) {
  return path + ": " + _(what) + ": " + std::strerror(errno);
}

// mkdir -p with owner-only folders. The last folder is the program's own and
// is narrowed when it exists with wider access; parents that exist are left
// as they are (they may be shared, as ~/.cache is).
bool MakeFolders(const std::string& folder, std::string* error) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      *error = Problem(part, N_("cannot create the folder"));
      return false;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    *error = Problem(folder, N_("cannot read the folder"));
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    *error = Problem(folder, N_("cannot use the folder"));
    return false;
  }
  if ((info.st_mode & 0777) != kFolderMode && info.st_uid == ::geteuid() &&
      ::chmod(folder.c_str(), kFolderMode) != 0) {
    *error = Problem(folder, N_("cannot make the folder private"));
    return false;
  }
  return true;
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
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), error)) {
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

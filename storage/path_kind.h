// What a path names on the disk, looked at without following a symbolic link
// at its end: for refusing to replace anything but a regular file. One file
// per platform (path_kind_posix.cpp, path_kind_windows.cpp). Any thread may
// call.
#ifndef ARTICLECHECK_STORAGE_PATH_KIND_H_
#define ARTICLECHECK_STORAGE_PATH_KIND_H_

#include <filesystem>
#include <string>

namespace articlecheck {

enum class PathKind {
  kMissing,  // nothing has that name (or a folder on the way is missing)
  kRegular,  // a regular file
  kFolder,
  kLink,     // a symbolic link (on Windows any reparse point), whatever it points at
  kOther,    // a device, a named pipe (FIFO), a socket: no file of bytes on a disk
  kUnknown,  // could not be looked at (no permission on a folder on the way, ...)
};

struct PathLook {
  PathKind kind = PathKind::kUnknown;
  // For kLink, what the link points at (UTF-8), as the link itself says it
  // (POSIX) or as the system resolves it (Windows); "" when that cannot be
  // read or the link leads nowhere.
  std::string link_target;
};

// Looks at `path` itself: a symbolic link is reported as kLink, never as
// what it points at.
PathLook LookAtPath(const std::filesystem::path& path);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_PATH_KIND_H_

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "data/wide_text_windows.h"
#include "storage/atomic_file.h"
#include "storage/file_steps.h"

namespace articlecheck {
namespace {

// The errno of a failed Windows call, so that every step reports its reason
// the same way.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    default:
      return EIO;
  }
}

}  // namespace

// Both kinds of access are the folder's own list here: the per-user folders
// the settings live in are private to their user already.
int FileSystemCalls::CreateNew(const char* path, FileAccess) {
  return _wopen(Utf8ToWide(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

int FileSystemCalls::Sync(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  if (FlushFileBuffers(handle)) return 0;
  errno = ErrnoOf(GetLastError());
  return -1;
}

int FileSystemCalls::Close(int fd) { return _close(fd); }

// Replaces the target in one step and returns only once the move is on the
// disk, which stands in for flushing the folder.
int FileSystemCalls::Rename(const char* from, const char* to) {
  if (MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  errno = ErrnoOf(GetLastError());
  return -1;
}

FileSystemCalls& FileSystemCalls::Real() {
  static FileSystemCalls calls;
  return calls;
}

FolderLook LookAtFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return FolderLook::kMissing;
    errno = ErrnoOf(code);
    return FolderLook::kUnknown;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderLook::kFolder : FolderLook::kOther;
}

// The new folder inherits the access list of the per-user folder above it.
bool MakeOneFolder(const std::string& folder) {
  if (CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr)) return true;
  errno = ErrnoOf(GetLastError());
  return false;
}

// The folders the program keeps its files in (under %APPDATA% and
// %LOCALAPPDATA%) are private to their user already.
bool NarrowFolder(const std::string&) { return true; }

// As for the folder: the file inherits its user's private access list.
bool RestrictToOwner(int) { return true; }

void RemoveFile(const std::string& path) { _wunlink(Utf8ToWide(path).c_str()); }

// Rename writes the move through to the disk, which stands in for this.
void SyncFolder(const std::string&) {}

}  // namespace articlecheck

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <random>

#include "data/translation.h"
#include "data/wide_text_windows.h"
#include "storage/private_file.h"
#include "storage/private_file_steps.h"

namespace articlecheck {
namespace {

// The errno of a failed Windows call, so that every step of a replacement
// reports its reason the same way.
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

ReadResult ReadWholeFile(const std::string& path, std::string* content, bool* readable_by_others,
                         std::string* error) {
  *readable_by_others = false;
  const std::wstring wide = Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadResult::kMissing;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = Format(_("%s: not a regular file"), path.c_str());
    return ReadResult::kFailed;
  }
  std::FILE* file = _wfopen(wide.c_str(), L"rb");
  if (file == nullptr) {
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  content->clear();
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content->append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *error = Format(_("%s: cannot read: %s"), path.c_str(), std::strerror(EIO));
    return ReadResult::kFailed;
  }
  return ReadResult::kRead;
}

// The C runtime has no mkstemp: the name is made here and created only if no
// file has it yet.
int FileSystemCalls::MakeTemp(char* path_template) {
  const std::size_t length = std::strlen(path_template);
  if (length < 6) {
    errno = EINVAL;
    return -1;
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::minstd_rand pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i) {
      path_template[i] = kLetters[pick() % (sizeof kLetters - 1)];
    }
    const int fd =
        _wopen(Utf8ToWide(path_template).c_str(),
               _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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

bool IsFolderSeparator(char c) { return c == '/' || c == '\\'; }

char FolderSeparator() { return '\\'; }

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash);
}

// Creates `folder` unless it is one already (a drive's root among them).
bool MakePrivateFolder(const std::string& folder) {
  const std::wstring wide = Utf8ToWide(folder);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  const DWORD code = GetLastError();
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  errno = attributes != INVALID_FILE_ATTRIBUTES ? ENOTDIR : ErrnoOf(code);
  return false;
}

// The folders the program keeps its files in (under %APPDATA% and
// %LOCALAPPDATA%) inherit their user's private access list, so the new file
// needs no narrowing of its own.
bool RestrictToOwner(int) { return true; }

void RemoveFile(const std::string& path) { _wunlink(Utf8ToWide(path).c_str()); }

// Rename writes the move through to the disk, which stands in for this.
void SyncFolder(const std::string&) {}

}  // namespace articlecheck

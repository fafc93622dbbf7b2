#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/atomic_file.h"
#include "storage/file_steps.h"

namespace articlecheck {

int FileSystemCalls::CreateNew(const char* path, FileAccess access) {
  return ::open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                access == FileAccess::kOwnerOnly ? 0600 : 0666);
}
ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
int FileSystemCalls::Sync(int fd) { return ::fsync(fd); }
int FileSystemCalls::Close(int fd) { return ::close(fd); }
int FileSystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystemCalls& FileSystemCalls::Real() {
  static FileSystemCalls calls;
  return calls;
}

FolderLook LookAtFolder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FolderLook::kMissing : FolderLook::kUnknown;
  }
  return S_ISDIR(info.st_mode) ? FolderLook::kFolder : FolderLook::kOther;
}

bool MakeOneFolder(const std::string& folder) { return ::mkdir(folder.c_str(), 0700) == 0; }

bool NarrowFolder(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  if ((info.st_mode & 0777) == 0700 || info.st_uid != ::geteuid()) return true;
  return ::chmod(folder.c_str(), 0700) == 0;
}

// The umask may have taken the owner's own bits; 0600 whatever it is.
bool RestrictToOwner(int fd) { return ::fchmod(fd, 0600) == 0; }

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

// The folder's own entry must reach the disk too, or a crash right after the
// rename may bring back the old name's old file.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace articlecheck

#include "storage/private_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/translation.h"
#include "storage/private_file_steps.h"

namespace articlecheck {

// The mode is read through the descriptor the bytes come from, so it belongs
// to the bytes read.
ReadResult ReadWholeFile(const std::string& path, std::string* content, bool* readable_by_others,
                         std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  struct stat info {};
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

int FileSystemCalls::MakeTemp(char* path_template) { return ::mkostemp(path_template, O_CLOEXEC); }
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

bool IsFolderSeparator(char c) { return c == '/'; }

char FolderSeparator() { return '/'; }

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MakePrivateFolder(const std::string& folder) {
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// mkstemp already creates the file 0600; fchmod says so whatever the umask.
bool RestrictToOwner(int fd) { return ::fchmod(fd, 0600) == 0; }

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

// The folder's own entry must reach the disk too, or a crash right after the
// rename may bring back the old name's old file.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace articlecheck

/*
 * Reads a whole file together with whether its mode lets group or others in. It also replaces a
 * file by writing a temporary file beside it, flushing it, renaming it over the old name and
 * flushing the folder. ReplaceFileAtomically makes the temporary file, writes, flushes, closes and
 * renames through a FileSystemCalls argument; Real() gives one that calls the system directly.
 */
#include "engine/private_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "data/translation.h"

namespace articlecheck {

// The mode is read through the descriptor the bytes come from, so it belongs
// to the bytes read.
ReadResult ReadWholeFile(const std::string& path, std::string* content, bool* readable_by_others,
                         std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file is kMissing; any other open failure is kFailed with the reason.
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  struct stat info {};
  // fstat runs on the open descriptor, and S_ISREG turns away folders, devices and pipes.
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
    // A read cut short by a signal is retried, and a read of 0 bytes marks the end of the file.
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

namespace {

// Returns the part before the last slash: "/a/b.ini" gives "/a", "/b.ini" gives "/", and a name
// with no slash gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The folder's own entry must reach the disk too, or a crash right after the
// rename may bring back the old name's old file.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& content, std::string* error,
                           FileSystemCalls& calls) {
  if (path.empty() || path.back() == '/') {
    *error = "no file name to write the settings to";
    return false;
  }
  const std::string folder = FolderOf(path);
  // Only the last folder level is created, private to its owner; a folder that already exists is
  // accepted as it is.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = folder + ": cannot create the folder: " + std::strerror(errno);
    return false;
  }
  // The temporary file sits in the same folder, so the rename stays on one file system: "/a/b.ini"
  // gives "/a/.b.ini.XXXXXX".
  std::string temp = folder + "/." + path.substr(folder.size() + 1) + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = calls.MakeTemp(name.data());
  if (fd < 0) {
    *error = path + ": cannot write a file in its folder: " + std::strerror(errno);
    return false;
  }
  // MakeTemp wrote the real name over the X's in the buffer.
  temp = name.data();
  auto fail = [&](const char* what, int fd_to_close) {
    // errno is saved first because close and unlink may change it.
    int reason = errno;
    if (fd_to_close >= 0) ::close(fd_to_close);
    ::unlink(temp.c_str());
    *error = path + ": " + what + ": " + std::strerror(reason);
    return false;
  };
  // mkstemp already creates the file 0600; fchmod says so whatever the umask.
  if (::fchmod(fd, 0600) != 0) return fail("cannot restrict the new file", fd);
  size_t written = 0;
  while (written < content.size()) {
    ssize_t n = calls.Write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes would loop forever, so it is reported as a full disk.
      if (n == 0) errno = ENOSPC;
      return fail("cannot write", fd);
    }
    written += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename, so the name never points at a file whose bytes
  // are not yet written.
  if (calls.Sync(fd) != 0) return fail("cannot flush to the disk", fd);
  // The descriptor is gone after close, so fail gets -1 and only removes the temporary file.
  if (calls.Close(fd) != 0) return fail("cannot write", -1);
  if (calls.Rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace the file", -1);
  SyncFolder(folder);
  return true;
}

}  // namespace articlecheck

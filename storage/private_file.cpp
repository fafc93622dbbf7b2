#include "storage/private_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "storage/private_file_steps.h"

namespace articlecheck {

bool ReplaceFileAtomically(const std::string& path, const std::string& content, std::string* error,
                           FileSystemCalls& calls) {
  if (path.empty() || IsFolderSeparator(path.back())) {
    *error = "no file name to write the settings to";
    return false;
  }
  const std::string folder = FolderOf(path);
  if (!MakePrivateFolder(folder)) {
    *error = folder + ": cannot create the folder: " + std::strerror(errno);
    return false;
  }
  // A name of its own beside the file (a rename across folders would not be
  // one step); hidden where a leading dot hides it.
  std::string temp = folder + FolderSeparator() + "." + path.substr(folder.size() + 1) + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = calls.MakeTemp(name.data());
  if (fd < 0) {
    *error = path + ": cannot write a file in its folder: " + std::strerror(errno);
    return false;
  }
  temp = name.data();
  auto fail = [&](const char* what, int fd_to_close) {
    int reason = errno;
    if (fd_to_close >= 0) calls.Close(fd_to_close);
    RemoveFile(temp);
    *error = path + ": " + what + ": " + std::strerror(reason);
    return false;
  };
  if (!RestrictToOwner(fd)) return fail("cannot restrict the new file", fd);
  size_t written = 0;
  while (written < content.size()) {
    ssize_t n = calls.Write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return fail("cannot write", fd);
    }
    written += static_cast<size_t>(n);
  }
  if (calls.Sync(fd) != 0) return fail("cannot flush to the disk", fd);
  if (calls.Close(fd) != 0) return fail("cannot write", -1);
  if (calls.Rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace the file", -1);
  SyncFolder(folder);
  return true;
}

}  // namespace articlecheck

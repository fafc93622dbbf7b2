/*
 * Reads the settings file together with whether group or others may access it. It also finds the
 * file's default path from the XDG configuration folder or, failing that, the home folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/translation.h"
#include "engine/settings.h"
#include "engine/settings_file.h"

namespace articlecheck {

// Reads the whole file and its mode through one descriptor, so the mode
// belongs to the bytes read.
ReadResult ReadSettingsFile(const std::string& path, std::string* content, bool* readable_by_others,
                            std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is no error: the result is kMissing and *error is left alone.
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  struct stat info {};
  // fstat runs on the open descriptor; folders and other files that are not regular are refused.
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
    // An interrupted read is retried.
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

// XDG_CONFIG_HOME is tried first, then HOME. With HOME=/home/u and no XDG value the path is
// /home/u/.config/articlecheck/settings.ini; the result is empty when neither is set.
std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0') {
    return std::string(config) + "/articlecheck/settings.ini";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::string(home) + "/.config/articlecheck/settings.ini";
  }
  return "";
}

}  // namespace articlecheck

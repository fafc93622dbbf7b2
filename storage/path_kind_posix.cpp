#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "storage/path_kind.h"

namespace articlecheck {
namespace {

// A link's text is usually short; longer ones are read with a larger buffer,
// up to a bound, so that a hostile link cannot cost unbounded memory.
constexpr std::size_t kMaxLinkTarget = 1 << 16;

std::string ReadLink(const char* path, std::size_t size_hint) {
  std::size_t size = size_hint > 0 && size_hint < kMaxLinkTarget ? size_hint + 1 : 256;
  while (size <= kMaxLinkTarget) {
    std::vector<char> buffer(size);
    const ssize_t n = ::readlink(path, buffer.data(), buffer.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    size *= 2;
  }
  return "";
}

}  // namespace

PathLook LookAtPath(const std::filesystem::path& path) {
  PathLook look;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    look.kind = errno == ENOENT || errno == ENOTDIR ? PathKind::kMissing : PathKind::kUnknown;
    return look;
  }
  if (S_ISREG(info.st_mode)) {
    look.kind = PathKind::kRegular;
  } else if (S_ISDIR(info.st_mode)) {
    look.kind = PathKind::kFolder;
  } else if (S_ISLNK(info.st_mode)) {
    look.kind = PathKind::kLink;
    look.link_target = ReadLink(path.c_str(), static_cast<std::size_t>(info.st_size));
  } else {
    look.kind = PathKind::kOther;
  }
  return look;
}

}  // namespace articlecheck

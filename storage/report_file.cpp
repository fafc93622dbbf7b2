#include "storage/report_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "data/translation.h"
#include "storage/file_path.h"
#include "storage/path_kind.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A name in the folder of `path` that no other writer picks: a random part
// and a counter of this process.
fs::path TemporaryPathFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937_64 random(std::random_device{}());
  char suffix[48];
  std::snprintf(suffix, sizeof(suffix), ".%016llx-%u.tmp",
                static_cast<unsigned long long>(random()), counter.fetch_add(1));
  // Put together in the path's own form: a name's narrow form may not hold
  // its characters (Windows).
  fs::path name(".");
  name += path.filename();
  name += suffix;
  return FolderOf(path) / name;
}

std::string Reason(int error_number) {
  return error_number != 0 ? std::strerror(error_number) : _("unknown error");
}

// Creates `path` and writes `contents` into it; false with errno's reason.
bool WriteNewFile(const fs::path& path, std::string_view contents, std::string* reason) {
  errno = 0;
  std::FILE* file = OpenPath(path, "wb");
  if (file == nullptr) {
    *reason = Reason(errno);
    return false;
  }
  // fwrite may not be handed the null data of an empty view.
  bool ok =
      contents.empty() || std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  int error_number = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error_number = errno;
  }
  if (!ok) *reason = Reason(error_number);
  return ok;
}

// A link's text for a one-line message: a byte that would break or reshape
// the line shows as '?'.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

}  // namespace

std::string ReportTargetProblem(const std::string& path) {
  const PathLook look = LookAtPath(PathFromUtf8(path));
  switch (look.kind) {
    case PathKind::kMissing:
    case PathKind::kRegular:
    case PathKind::kUnknown:
      return "";
    case PathKind::kFolder:
      return Format(_("%s: is a folder"), path.c_str());
    case PathKind::kLink:
      if (look.link_target.empty()) {
        return Format(_("%s: is a symbolic link; a report replaces only a regular file"),
                      path.c_str());
      }
      return Format(_("%s: is a symbolic link to %s; a report replaces only a regular file"),
                    path.c_str(), OnOneLine(look.link_target).c_str());
    case PathKind::kOther:
      return Format(_("%s: is a device, a pipe or a socket; a report replaces only a regular file"),
                    path.c_str());
  }
  return "";
}

std::string ReportPathProblem(const std::string& path) {
  if (path.empty()) return _("the report path is empty");
  // Before the folder's own checks: a device in a folder anyone may write
  // (/dev) is refused for what it is.
  std::string problem = ReportTargetProblem(path);
  if (!problem.empty()) return problem;
  const fs::path target = PathFromUtf8(path);
  std::error_code error;
  const fs::path folder = FolderOf(target);
  if (!fs::exists(folder, error)) {
    return Format(_("%s: the folder %s does not exist"), path.c_str(),
                  Utf8FromPath(folder).c_str());
  }
  if (!fs::is_directory(folder, error)) {
    return Format(_("%s: %s is not a folder"), path.c_str(), Utf8FromPath(folder).c_str());
  }
  const fs::path probe = TemporaryPathFor(target);
  std::string reason;
  if (!WriteNewFile(probe, {}, &reason)) {
    return Format(_("%s: cannot write in its folder (%s)"), path.c_str(), reason.c_str());
  }
  fs::remove(probe, error);
  return "";
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  *error = ReportTargetProblem(path);
  if (!error->empty()) return false;
  const fs::path target = PathFromUtf8(path);
  const fs::path temporary = TemporaryPathFor(target);
  std::string reason;
  if (!WriteNewFile(temporary, contents, &reason)) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    *error = Format(_("%s: cannot write the report (%s)"), path.c_str(), reason.c_str());
    return false;
  }
  // The target may have changed while the report was being written: it is
  // looked at once more right before the rename, which would replace
  // whatever is there by then.
  *error = ReportTargetProblem(path);
  if (!error->empty()) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  std::error_code renamed;
  fs::rename(temporary, target, renamed);
  if (renamed) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    *error = Format(_("%s: cannot write the report (%s)"), path.c_str(), renamed.message().c_str());
    return false;
  }
  return true;
}

}  // namespace articlecheck

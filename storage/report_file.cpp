#include "storage/report_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/translation.h"
#include "storage/file_path.h"
#include "storage/path_kind.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error_number) {
  return error_number != 0 ? std::strerror(error_number) : _("unknown error");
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
  const std::string folder = FolderOf(path);
  std::error_code error;
  if (!fs::exists(PathFromUtf8(folder), error)) {
    return Format(_("%s: the folder %s does not exist"), path.c_str(), folder.c_str());
  }
  if (!fs::is_directory(PathFromUtf8(folder), error)) {
    return Format(_("%s: %s is not a folder"), path.c_str(), folder.c_str());
  }
  errno = 0;
  if (!CanCreateBeside(path)) {
    return Format(_("%s: cannot write in its folder (%s)"), path.c_str(), Reason(errno).c_str());
  }
  return "";
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error,
                         FileSystemCalls& calls) {
  *error = ReportTargetProblem(path);
  if (!error->empty()) return false;
  ReplaceOptions options;
  options.access = FileAccess::kUsual;
  // The target may have changed while the report was being written: it is
  // looked at once more right before the rename, which would replace
  // whatever is there by then.
  options.target_problem = [&path] { return ReportTargetProblem(path); };
  ReplaceFailure failure;
  if (ReplaceFile(path, contents, options, calls, &failure)) return true;
  if (failure.step == ReplaceStep::kTarget) {
    *error = failure.problem;
  } else {
    // An empty path names no file, as the system would say.
    const int reason = failure.step == ReplaceStep::kName ? ENOENT : failure.error_number;
    *error = Format(_("%s: cannot write the report (%s)"), path.c_str(), Reason(reason).c_str());
  }
  return false;
}

}  // namespace articlecheck

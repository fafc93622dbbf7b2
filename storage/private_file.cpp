/*
 * Replaces a file atomically with owner-only access, making its folder when it is missing, and
 * turns the ReplaceFile step that failed into a one-line error message.
 */
#include "storage/private_file.h"

#include <cstring>

namespace articlecheck {

bool ReplaceFileAtomically(const std::string& path, const std::string& content, std::string* error,
                           FileSystemCalls& calls) {
  ReplaceOptions options;
  options.access = FileAccess::kOwnerOnly;
  options.make_folder = true;
  ReplaceFailure failure;
  if (ReplaceFile(path, content, options, calls, &failure)) return true;
  // Kept as it is for kWrite and kClose, which have no wording of their own.
  const char* what = "cannot write";
  switch (failure.step) {
    case ReplaceStep::kName:
      *error = "no file name to write the settings to";
      return false;
    case ReplaceStep::kFolder:
    case ReplaceStep::kTarget:
      *error = failure.problem;
      return false;
    case ReplaceStep::kCreate:
      what = "cannot write a file in its folder";
      break;
    case ReplaceStep::kRestrict:
      what = "cannot restrict the new file";
      break;
    case ReplaceStep::kWrite:
    case ReplaceStep::kClose:
      break;
    case ReplaceStep::kSync:
      what = "cannot flush to the disk";
      break;
    case ReplaceStep::kRename:
      what = "cannot replace the file";
      break;
  }
  *error = path + ": " + what + ": " + std::strerror(failure.error_number);
  return false;
}

}  // namespace articlecheck

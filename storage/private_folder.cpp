#include "storage/private_folder.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "data/translation.h"
#include "storage/file_path.h"
#include "storage/file_steps.h"

namespace articlecheck {
namespace {

bool Fail(const std::string& folder, const char* what, std::string* error) {
  *error = folder + ": " + _(what) + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool MakePrivateFolder(const std::string& folder, ExistingFolder existing, std::string* error) {
  // The missing levels, deepest first. Only they are made: a level that
  // exists is never created again (a network share's root could not be).
  std::vector<std::string> missing;
  for (std::string level = folder; LookAtFolder(level) == FolderLook::kMissing;) {
    missing.push_back(level);
    std::string parent = FolderOf(level);
    if (parent == level) break;
    level = std::move(parent);
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (!MakeOneFolder(*level) && errno != EEXIST) {
      return Fail(*level, N_("cannot create the folder"), error);
    }
  }
  switch (LookAtFolder(folder)) {
    case FolderLook::kFolder:
      break;
    case FolderLook::kUnknown:
      return Fail(folder, N_("cannot read the folder"), error);
    case FolderLook::kMissing:
    case FolderLook::kOther:
      // Something else stands in the way (a file, or a folder on the way
      // that is none).
      errno = ENOTDIR;
      return Fail(folder, N_("cannot create the folder"), error);
  }
  if (existing == ExistingFolder::kNarrow && !NarrowFolder(folder)) {
    return Fail(folder, N_("cannot make the folder private"), error);
  }
  return true;
}

}  // namespace articlecheck

// The folders the program keeps private files in (the settings with their
// cookie list, the memory of earlier checks): the one rule for making them.
#ifndef ARTICLECHECK_STORAGE_PRIVATE_FOLDER_H_
#define ARTICLECHECK_STORAGE_PRIVATE_FOLDER_H_

#include <string>

namespace articlecheck {

// What becomes of a folder that exists already.
enum class ExistingFolder {
  // Left as it is: the folder may be one the user chose and shares.
  kLeave,
  // Narrowed to its owner when it allows more and belongs to the user: the
  // folder is the program's own.
  kNarrow,
};

// Makes `folder` (UTF-8) ready to hold private files: every missing level,
// from the first one missing down to `folder`, is created readable by its
// owner only (0700 on POSIX; on Windows the per-user folders the program
// uses pass their user's private access list on). Folders that exist are
// left as they are, save `folder` itself as `existing` says (its parents may
// be shared, as ~/.cache is). False with *error, one line for a person
// ("<folder>: <what failed>: <reason>"), when `folder` cannot be a folder
// of private files; whatever stands in the way is left as it is. Any thread.
bool MakePrivateFolder(const std::string& folder, ExistingFolder existing, std::string* error);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_PRIVATE_FOLDER_H_

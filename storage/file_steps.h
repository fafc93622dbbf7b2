// The platform's system calls behind the file replacement (atomic_file.cpp)
// and the private folders (private_folder.cpp); the steps around them are
// the same on every platform. One file per platform (file_steps_posix.cpp,
// file_steps_windows.cpp). Paths are UTF-8. Any thread may call.
#ifndef ARTICLECHECK_STORAGE_FILE_STEPS_H_
#define ARTICLECHECK_STORAGE_FILE_STEPS_H_

#include <string>

namespace articlecheck {

// What stands at a path, a symbolic link followed.
enum class FolderLook {
  kMissing,  // nothing (or a folder on the way is missing, or is no folder)
  kFolder,
  kOther,    // something that is not a folder
  kUnknown,  // could not be looked at; errno says why
};
FolderLook LookAtFolder(const std::string& path);

// Creates the one folder `folder`, private to its user (0700 on POSIX); its
// parent must exist. False with errno set (EEXIST when something has the
// name already).
bool MakeOneFolder(const std::string& folder);

// Narrows the folder to its owner (0700) when it allows more and belongs to
// the calling user; true when that was done or not needed (always on
// Windows, whose per-user folders are private already). False with errno.
bool NarrowFolder(const std::string& folder);

// Makes the open file `fd` readable and writable by its owner only, where
// the folder does not already see to it; false with errno set.
bool RestrictToOwner(int fd);

// Removes the file at `path`, if it can.
void RemoveFile(const std::string& path);

// Brings the folder's own entry to the disk, where the rename did not.
void SyncFolder(const std::string& folder);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_FILE_STEPS_H_

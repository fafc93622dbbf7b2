// The platform's part of a file replacement; private_file.cpp takes the
// steps in the same order on every platform. One file per platform
// (private_file_posix.cpp, private_file_windows.cpp). Paths are UTF-8.
#ifndef ARTICLECHECK_STORAGE_PRIVATE_FILE_STEPS_H_
#define ARTICLECHECK_STORAGE_PRIVATE_FILE_STEPS_H_

#include <string>

namespace articlecheck {

// Whether `c` separates folders in a path ('/'; on Windows '\\' too).
bool IsFolderSeparator(char c);
// The separator put between a folder and a name it holds.
char FolderSeparator();
// The folder part of `path`: "." when it names none.
std::string FolderOf(const std::string& path);
// Creates `folder` (one level, private to its user) unless it is one
// already; false with errno set otherwise.
bool MakePrivateFolder(const std::string& folder);
// Makes the open file `fd` readable and writable by its owner only, where
// the folder does not already see to it; false with errno set.
bool RestrictToOwner(int fd);
// Removes the file at `path`, if it can.
void RemoveFile(const std::string& path);
// Brings the folder's own entry to the disk, where the rename did not.
void SyncFolder(const std::string& folder);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_PRIVATE_FILE_STEPS_H_

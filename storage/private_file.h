// Small files read and written whole, private to their user: the settings
// file and the cookie file. Writing replaces a file atomically
// (storage/atomic_file.h). Reading is each platform's own
// (private_file_posix.cpp, private_file_windows.cpp).
#ifndef ARTICLECHECK_STORAGE_PRIVATE_FILE_H_
#define ARTICLECHECK_STORAGE_PRIVATE_FILE_H_

#include <string>

#include "storage/atomic_file.h"

namespace articlecheck {

enum class ReadResult { kRead, kMissing, kFailed };

// Reads the whole regular file at `path` (UTF-8). *readable_by_others is true
// when users other than the owner may read it: on POSIX the group or others
// bits of its mode, read through the descriptor the bytes came from; always
// false on Windows, where the per-user folders the program keeps its files in
// are private to their user. kMissing when it does not exist; kFailed with
// *error (the path and the system's reason) otherwise.
ReadResult ReadWholeFile(const std::string& path, std::string* content, bool* readable_by_others,
                         std::string* error);

// Replaces the file at `path` with `content` (ReplaceFile, FileAccess::
// kOwnerOnly), readable and writable by its owner only. Makes the folder
// with its missing parents when it is missing (MakePrivateFolder; an
// existing folder is left as it is). On failure returns false with *error
// naming the path and the system's reason; the file at `path` is untouched.
// The content never appears in a message.
bool ReplaceFileAtomically(const std::string& path, const std::string& content, std::string* error,
                           FileSystemCalls& calls = FileSystemCalls::Real());

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_PRIVATE_FILE_H_

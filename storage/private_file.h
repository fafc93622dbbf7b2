// Small files read and written whole: the settings file and the cookie file.
// Writing replaces a file atomically, so a reader (or a crash) sees either
// the old content or the new one, never a mix, and a failed write leaves the
// old file as it was. The steps are the same on every platform
// (private_file.cpp); the system calls are each platform's own
// (private_file_posix.cpp, private_file_windows.cpp).
#ifndef ARTICLECHECK_STORAGE_PRIVATE_FILE_H_
#define ARTICLECHECK_STORAGE_PRIVATE_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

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

// The system calls a replacement goes through, so that tests can make one of
// them fail as a full disk or a read-only folder would. Each returns what the
// system call of its name returns and sets errno the same way. On Windows the
// descriptors are the C runtime's, Sync flushes the file's buffers to the
// disk and Rename replaces the target in one step, written through.
class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;
  // mkstemp(3): `path_template` ends in "XXXXXX", replaced in place.
  virtual int MakeTemp(char* path_template);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);

  // The calls of the running system.
  static FileSystemCalls& Real();
};

// Replaces the file at `path` with `content`, readable and writable by its
// owner only (0600 on POSIX; on Windows the per-user folder's own access
// list): writes a temporary file in the same folder, flushes it to the disk,
// renames it over `path` and flushes the folder. Creates the folder (0700)
// when it is missing, one level only. A symbolic link at `path`
// is replaced by the new file, not followed. On failure returns false with
// *error naming the path and the system's reason; the temporary file is
// removed and the file at `path` is untouched. The content never appears in
// a message.
bool ReplaceFileAtomically(const std::string& path, const std::string& content, std::string* error,
                           FileSystemCalls& calls = FileSystemCalls::Real());

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_PRIVATE_FILE_H_

// Replacing a file whole, the one way the program writes the files it keeps
// (the settings) and the files it hands to people (the check reports): a
// reader, or a crash, sees either the old content or the new one, never a
// mix, and a failed write leaves the old file as it was. The steps are the
// same on every platform (atomic_file.cpp); the system calls are each
// platform's own (file_steps_*.cpp), and the calls that fail on a full disk
// or a read-only folder go through FileSystemCalls, so that tests can fail
// any one of them.
#ifndef ARTICLECHECK_STORAGE_ATOMIC_FILE_H_
#define ARTICLECHECK_STORAGE_ATOMIC_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace articlecheck {

// Who may read a file the program writes.
enum class FileAccess {
  // Its owner only: 0600 on POSIX whatever the umask; on Windows the
  // per-user folder's own access list.
  kOwnerOnly,
  // As any new file of the user: 0666 less the umask on POSIX; on Windows
  // the folder's access list.
  kUsual,
};

// The system calls a replacement goes through. Each returns what the system
// call of its name returns and sets errno the same way. On Windows the
// descriptors are the C runtime's, Sync flushes the file's buffers to the
// disk and Rename replaces the target in one step, written through.
class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;
  // open(2) with O_CREAT | O_EXCL | O_WRONLY: creates the file `path`,
  // which must not exist yet, with `access`.
  virtual int CreateNew(const char* path, FileAccess access);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);

  // The calls of the running system.
  static FileSystemCalls& Real();
};

// How a replacement goes.
struct ReplaceOptions {
  FileAccess access = FileAccess::kOwnerOnly;
  // Creates the file's folder when it is missing (MakePrivateFolder,
  // private_folder.h); otherwise a missing folder fails the creation.
  bool make_folder = false;
  // Asked right before the rename, which replaces whatever stands at the
  // path by then: a non-empty answer (one line for a person) stops the
  // replacement. Unset: nothing is asked.
  std::function<std::string()> target_problem;
};

// The step at which a replacement stopped.
enum class ReplaceStep {
  kName,      // the path names no file: "" or a folder ("dir/")
  kFolder,    // the folder could not be made (make_folder)
  kCreate,    // no new file could be made in the folder
  kRestrict,  // the new file could not be made private (kOwnerOnly)
  kWrite,
  kSync,  // the new file did not reach the disk
  kClose,
  kTarget,  // target_problem refused the path
  kRename,
};

struct ReplaceFailure {
  ReplaceStep step = ReplaceStep::kName;
  // errno of the failed call; 0 when it set none (kName, kTarget, kFolder).
  int error_number = 0;
  // kFolder: MakePrivateFolder's line; kTarget: target_problem's answer.
  std::string problem;
};

// Replaces the file at `path` (UTF-8) with `content`: creates a new file
// beside it (in the same folder, under a hidden name of its own, since a
// rename across folders would not be one step), writes it, brings it to the
// disk, closes it, renames it over `path` and brings the folder's entry to
// the disk. A symbolic link at `path` is replaced by the new file, never
// followed. On failure returns false with *failure; the new file is then
// removed and the file at `path` is untouched. Any thread.
bool ReplaceFile(const std::string& path, std::string_view content, const ReplaceOptions& options,
                 FileSystemCalls& calls, ReplaceFailure* failure);

// True when a new file can be made beside `path` (one is made with kUsual
// access and removed again); false with errno set otherwise.
bool CanCreateBeside(const std::string& path);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_ATOMIC_FILE_H_

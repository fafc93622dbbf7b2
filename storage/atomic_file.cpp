/*
 * Replaces a file by making a fresh hidden file in the target's folder, filling it, and renaming
 * it over the target. ReplaceFile runs the steps in order: create, restrict, write, sync, close,
 * the target check, then rename. The first failure is recorded by Stop. Once the new file exists,
 * a failing step closes it if it is still open and removes it, so only the rename ever touches the
 * target. CanCreateBeside runs the creation step alone as a probe.
 */
#include "storage/atomic_file.h"

#include <cerrno>
#include <random>

#include "storage/file_path.h"
#include "storage/file_steps.h"
#include "storage/private_folder.h"

namespace articlecheck {
namespace {

// How many names a new file tries before it gives up; each one is taken
// only when no file has it yet.
constexpr int kNameAttempts = 100;

// A hidden name beside `path` that no other writer picks:
// ".<name>.<12 random letters or digits>.tmp".
std::string NameBeside(const std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}());
  std::size_t name_start = path.size();
  while (name_start > 0 && !IsFolderSeparator(path[name_start - 1])) --name_start;
  std::string name = path.substr(0, name_start) + "." + path.substr(name_start) + ".";
  for (int i = 0; i < 12; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name + ".tmp";
}

// Creates a new file beside `path`; its descriptor, or -1 with errno set.
int CreateBeside(const std::string& path, FileAccess access, FileSystemCalls& calls,
                 std::string* name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *name = NameBeside(path);
    const int fd = calls.CreateNew(name->c_str(), access);
    // Only a name already taken tries again; success or any other failure returns at once, and 100
    // taken names end with errno still EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view content, FileSystemCalls& calls) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = calls.Write(fd, content.data() + written, content.size() - written);
    // Interrupted before writing anything, so the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero bytes written makes no progress, so it ends the loop and is reported as a full disk.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // A short write continues from where it stopped.
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool Stop(ReplaceStep step, int error_number, ReplaceFailure* failure) {
  failure->step = step;
  failure->error_number = error_number;
  return false;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view content, const ReplaceOptions& options,
                 FileSystemCalls& calls, ReplaceFailure* failure) {
  // An empty path, or one ending in a separator, names no file.
  if (path.empty() || IsFolderSeparator(path.back())) return Stop(ReplaceStep::kName, 0, failure);
  const std::string folder = FolderOf(path);
  if (options.make_folder &&
      !MakePrivateFolder(folder, ExistingFolder::kLeave, &failure->problem)) {
    return Stop(ReplaceStep::kFolder, 0, failure);
  }
  std::string temporary;
  const int fd = CreateBeside(path, options.access, calls, &temporary);
  if (fd < 0) return Stop(ReplaceStep::kCreate, errno, failure);
  // Every later step that fails takes the new file away again.
  auto fail = [&](ReplaceStep step, int fd_to_close) {
    // errno is saved before Close and RemoveFile can change it.
    const int reason = errno;
    if (fd_to_close >= 0) calls.Close(fd_to_close);
    RemoveFile(temporary);
    return Stop(step, reason, failure);
  };
  if (options.access == FileAccess::kOwnerOnly && !RestrictToOwner(fd)) {
    return fail(ReplaceStep::kRestrict, fd);
  }
  if (!WriteAll(fd, content, calls)) return fail(ReplaceStep::kWrite, fd);
  if (calls.Sync(fd) != 0) return fail(ReplaceStep::kSync, fd);
  // The descriptor is not closed a second time after a failed close.
  if (calls.Close(fd) != 0) return fail(ReplaceStep::kClose, -1);
  if (options.target_problem) {
    if (std::string problem = options.target_problem(); !problem.empty()) {
      failure->problem = std::move(problem);
      // Cleared so that error_number reads 0 for kTarget.
      errno = 0;
      return fail(ReplaceStep::kTarget, -1);
    }
  }
  if (calls.Rename(temporary.c_str(), path.c_str()) != 0) return fail(ReplaceStep::kRename, -1);
  // Runs after the rename and reports nothing, so the replacement counts as done.
  SyncFolder(folder);
  return true;
}

bool CanCreateBeside(const std::string& path) {
  FileSystemCalls& calls = FileSystemCalls::Real();
  std::string name;
  const int fd = CreateBeside(path, FileAccess::kUsual, calls, &name);
  if (fd < 0) return false;
  calls.Close(fd);
  // The probe file is removed again.
  RemoveFile(name);
  return true;
}

}  // namespace articlecheck

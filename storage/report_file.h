// Writing a report file: all or nothing, so that a reader (a browser, a mail
// program) never sees half a report and a failed write leaves an earlier
// report at that path as it was. A report only ever replaces a regular file:
// a device, a named pipe, a folder or a symbolic link at the path is refused,
// never replaced by a file of its own (the command-line tool and both windows
// follow this one rule).
#ifndef ARTICLECHECK_STORAGE_REPORT_FILE_H_
#define ARTICLECHECK_STORAGE_REPORT_FILE_H_

#include <string>
#include <string_view>

#include "storage/atomic_file.h"

namespace articlecheck {

// "" when `path` names a regular file or nothing at all: what a report may
// replace or create. Otherwise one line for a person that names the path and
// what it is instead (a symbolic link: also what it points at). A path that
// cannot be looked at (a folder on the way is closed) gives "": the write
// itself then says why it failed.
std::string ReportTargetProblem(const std::string& path);

// "" when a file can be written at `path` as far as can be told in advance:
// ReportTargetProblem finds nothing, its folder exists, is a folder, and a
// file can be created in it (one is created and removed again). Otherwise one
// line that names the path and the reason, for a person.
std::string ReportPathProblem(const std::string& path);

// Replaces the file at `path` with `contents` (ReplaceFile, FileAccess::
// kUsual: a report is the user's to share), or creates it; its folder must
// exist. ReportTargetProblem is asked before the write and again just
// before the rename, so that a target that changed meanwhile (into a link,
// a pipe, ...) is refused, not replaced. False with a one-line *error (the
// path and the reason) when any step fails or the target is refused; the
// new file is then removed. Any thread.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error,
                         FileSystemCalls& calls = FileSystemCalls::Real());

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_REPORT_FILE_H_

// Writing a report file: all or nothing, so that a reader (a browser, a mail
// program) never sees half a report and a failed write leaves an earlier
// report at that path as it was.
#ifndef ARTICLECHECK_ENGINE_REPORT_FILE_H_
#define ARTICLECHECK_ENGINE_REPORT_FILE_H_

#include <string>
#include <string_view>

namespace articlecheck {

// "" when a file can be written at `path` as far as can be told in advance:
// its folder exists, is a folder, and a file can be created in it (one is
// created and removed again), and `path` is not a folder itself. Otherwise one
// line that names the path and the reason, for a person.
std::string ReportPathProblem(const std::string& path);

// Writes `contents` to a new file in the folder of `path` and renames it to
// `path`, replacing a file already there. False with a one-line *error (the
// path and the reason) when any step fails; the temporary file is then
// removed. Any thread.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

}  // namespace articlecheck

#endif  // ARTICLECHECK_ENGINE_REPORT_FILE_H_

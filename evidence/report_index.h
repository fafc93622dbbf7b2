// The index of a run that checked several files: one self-contained HTML page
// (UTF-8, inline CSS, no script, no outside resource, the same policy as a
// report) listing each file in the order it was checked, its verdict in
// words and a link to its report. It sits in the folder beside the reports,
// so every link is relative: the report's file name, percent-encoded.
#ifndef ARTICLECHECK_EVIDENCE_REPORT_INDEX_H_
#define ARTICLECHECK_EVIDENCE_REPORT_INDEX_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_outcome.h"

namespace articlecheck {

struct ReportIndexEntry {
  std::string file;    // the file as the user named it (UTF-8)
  std::string report;  // the report's file name in the same folder; "" when none was written
  // How its check ended; nullopt when it was never checked (it could not be
  // read, or the run was stopped before its turn).
  std::optional<CheckVerdict> verdict;
  std::string problem;  // why it has no verdict or no report (UTF-8); "" when none
};

// The index's file name in the folder.
inline constexpr char kReportIndexName[] = "index.html";

// The report file names for `inputs` (files as named on the command line,
// "-" for standard input), one each, in order: the input's last path
// component without its extension, then ".html" ("stdin.html" for "-", and
// for a name that would be empty). A name already given, or the index's,
// gets "-2", "-3", ... before ".html" (compared ignoring ASCII case, as on
// Windows), so no report overwrites another or the index.
std::vector<std::string> ReportFileNames(const std::vector<std::string>& inputs);

// The page listing `entries`. Pure; any thread.
std::string RenderReportIndex(std::span<const ReportIndexEntry> entries);

// `name` percent-encoded for a relative link: every byte but ASCII letters,
// digits and "-._~" as %XX, so that no name can become a scheme, a path to
// another folder, a query or a fragment.
std::string RelativeLink(std::string_view name);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_REPORT_INDEX_H_

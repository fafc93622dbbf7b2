// The JSON lines of `articlecheck-cli --json`, a contract for scripts: one
// object per found article as soon as it is found, then one summary object
// when the check ends. Every string is UTF-8 (the check's GBK texts are
// converted); each line is one JSON object without a line end. Fields may be
// added; those written here keep their names and meaning.
//
// Article line:
//   {"type": "article", "url", "matched", "sentences", "threshold", "title",
//    "similarity" (0..1), "matched_sentences" (ascending numbers)}
// Summary line:
//   {"type": "summary", "verdict": "found" | "not_found" | "inconclusive" |
//    "interrupted",
//    "sentences": [{"number", "text", "search": "answered" | "failed" |
//                   "memory" | "not_searched" | "skipped_by_budget",
//                   "cause" (when failed),
//                   "found_in": [urls]}],
//    "articles": [{"url", "title", "download": "ok" | "failed" | "memory",
//                  "cause" (when failed), "matched_sentences", "similarity",
//                  "reached_threshold"}],
//    "requests", "threshold",
//    "skipped_articles" (addresses never compared because of the check's
//                        bounds, check/check_bounds.h),
//    "too_short",
//    "cause" (the main cause of an inconclusive check, evidence/
//             failure_causes.h; null for any other),
//    "searched", "search_failed", "not_searched", "articles_compared",
//    "articles_failed", "reported" (the check's figures, CheckProgress),
//    "budget" (the search budget, 0 for none), "skipped_by_budget"
//    (sentences the spent budget left unsearched), "miss_chance" (0..1, the
//    chance a "not_found" check cut short by its budget missed a copy;
//    null for any other check, check/miss_chance.h),
//    "search_failures", "article_failures" ({cause: count} for the causes
//                                           that occurred),
//    "own_left_out" (only when the check had own addresses: the result
//                    entries left out as the writer's own, never downloaded
//                    or listed; CheckProgress::own_left_out)}
// Causes are the names of FailureCauseName ("timed_out", ...).
//
// A run that checks several files adds "file" (the file as named on the
// command line; "-" for standard input) right after "type" to every line,
// and a file that could not be read gets one summary line of its own:
//   {"type": "summary", "file", "verdict": "unreadable", "error" (one line)}
#ifndef ARTICLECHECK_EVIDENCE_CHECK_JSON_H_
#define ARTICLECHECK_EVIDENCE_CHECK_JSON_H_

#include <string>
#include <string_view>

#include "check/check_outcome.h"

namespace articlecheck {

// "found", "not_found" (also for a text without sentences), "inconclusive",
// "interrupted".
std::string_view VerdictName(CheckVerdict verdict);

// `file` (UTF-8): the "file" field; none when empty (a run of one file).
std::string ArticleJsonLine(const ReportedArticle& article, std::string_view file = {});

// The summary of a finished check, its ledger and figures; a check without a
// ledger has empty lists. `file` as for ArticleJsonLine.
std::string SummaryJsonLine(const CheckOutcome& outcome, std::string_view file = {});

// The summary line of a file of a run of several that could not be checked
// because it could not be read; `error` (UTF-8) says why.
std::string UnreadableJsonLine(std::string_view file, std::string_view error);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_CHECK_JSON_H_

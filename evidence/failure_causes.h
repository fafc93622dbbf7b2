// Failure causes as people and scripts read them, from one table
// (failure_causes.cpp) with one row per cause of web/failure_cause.h: its
// stable name, its words in English (translated where they are shown) and in
// Chinese (for the windows and the report), what to do about it in both
// languages, and its rank among causes counted equally often. A cause without
// its row does not compile. Beside the table, the one rule that names the main
// cause of a check. Pure functions; any thread may call.
#ifndef ARTICLECHECK_EVIDENCE_FAILURE_CAUSES_H_
#define ARTICLECHECK_EVIDENCE_FAILURE_CAUSES_H_

#include <string>
#include <string_view>

#include "check/check_outcome.h"
#include "check/failure_counts.h"
#include "web/failure_cause.h"

namespace articlecheck {

// A stable lower-case name ("timed_out"), for machine-readable output; the
// same in every language. A number outside the enumeration reads as "other".
std::string_view FailureCauseName(FailureCause cause);

// The cause in plain English words (translated), ready to follow "failed: ".
// `host` (may be "") names the server concerned (the proxy for a proxy
// cause), in the causes that concern one: "the host name m.baidu.com could
// not be resolved".
std::string FailureCauseWords(FailureCause cause, std::string_view host);

// A few Chinese words (UTF-8) for `cause`: "服务器响应超时", ... `search` tells a
// search from an article download, whose error answers mean different
// things. "" for kNone.
std::string_view FailureCauseChineseWords(FailureCause cause, bool search);

// What to do about `cause`, for the command line (translated, no line end):
// "check the proxy setting and the network connection"; "" when the cause is
// advised on its own (kVerificationRequired) or nothing helps (kNone,
// kStopped).
std::string FailureCauseAdvice(FailureCause cause, bool search);

// What to do about `cause`, for the windows (Chinese, UTF-8; the settings
// are reached with Ctrl+,). `host` names the server concerned (the proxy for
// a proxy cause); "" when the failures concerned several or none was named,
// and the advice then speaks of the server in general. "" as for
// FailureCauseAdvice.
std::string FailureCauseChineseAdvice(FailureCause cause, bool search, std::string_view host);

// The cause counted most often; of equal counts the one of the lower rank.
// kNone when nothing was counted.
FailureCause MostFrequentCause(const FailureCounts& counts);

// The cause an inconclusive check is reported under, by the command line,
// its --json summary and the windows alike: the search service's request
// for a verification whenever it came; else what stopped the check (the
// network cause its first searches all failed with, or memory running out),
// since that is why the rest was never tried; else the most frequent cause of
// the failed searches; else that of the failed article downloads. kNone for a
// check that is not inconclusive, or whose failures carry no cause.
FailureCause MainFailureCause(const CheckOutcome& outcome);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_FAILURE_CAUSES_H_

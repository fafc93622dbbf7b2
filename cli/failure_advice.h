// What the command-line tool tells a user whose check was inconclusive: the
// main cause in plain words and what to do about it, on one line; and the
// summary of a check as one JSON object for --json (on standard output when
// the check listed no article).
#ifndef ARTICLECHECK_CLI_FAILURE_ADVICE_H_
#define ARTICLECHECK_CLI_FAILURE_ADVICE_H_

#include <string>

#include "check/check_view.h"
#include "settings/settings.h"

namespace articlecheck {

// The cause an inconclusive check is reported under: the search service's
// request for a verification whenever it came, else the main cause of the
// failed searches, else that of the failed article downloads. kNone for a
// check that is not inconclusive.
FailureCause MainCause(const CheckOutcome& outcome);

// One line (no line end) naming what went wrong and what to do, for an
// inconclusive check; "" for any other verdict. Names the hosts of
// `settings`, never the cookie list.
std::string FailureAdvice(const CheckOutcome& outcome, const Settings& settings);

// The summary line of --json (evidence/check_json.h: verdict, sentences,
// articles, requests) with the main cause and the figures beside it, on one
// line (no line end), the same in every language: ..., "cause":
// "verification_required", "searched": 8, ..., "search_failures":
// {"verification_required": 2}, "article_failures": {}; "cause" is null for a
// check that is not inconclusive.
std::string JsonSummary(const CheckOutcome& outcome);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_FAILURE_ADVICE_H_

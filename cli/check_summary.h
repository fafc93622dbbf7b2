// The summary of one check on standard error: the verdict, what failed and
// the check's figures, in the user's language.
#ifndef ARTICLECHECK_CLI_CHECK_SUMMARY_H_
#define ARTICLECHECK_CLI_CHECK_SUMMARY_H_

#include <chrono>

#include "check/check_outcome.h"
#include "cli/terminal_view.h"
#include "settings/settings.h"

namespace articlecheck {

// Notes the summary of `outcome` through `view`: the verdict, then (unless
// the text had no sentence) the failures by cause naming their hosts from
// `settings` (never the cookie list), the figures, libcurl's words for the
// most frequent failure and the time the check took (`elapsed`).
// `listed_on_stderr`: the found addresses went to standard error (--report -).
void PrintSummary(TerminalView& view, const CheckOutcome& outcome, const Settings& settings,
                  std::chrono::steady_clock::duration elapsed, bool listed_on_stderr);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_CHECK_SUMMARY_H_

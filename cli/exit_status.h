// The exit statuses of articlecheck-cli and how the statuses of several files
// of one run make the run's.
#ifndef ARTICLECHECK_CLI_EXIT_STATUS_H_
#define ARTICLECHECK_CLI_EXIT_STATUS_H_

#include "check/check_outcome.h"

namespace articlecheck {

inline constexpr int kExitFound = 0;
inline constexpr int kExitNotFound = 1;  // also a text without a sentence to search
inline constexpr int kExitUsage = 2;     // usage or input error, or a report not written
inline constexpr int kExitInconclusive = 3;
inline constexpr int kExitInterrupted = 130;  // a stop by SIGINT; SIGTERM's is 143

// The status of one check that ended with `verdict`.
int ExitStatusFor(CheckVerdict verdict);

// The worse of two statuses, for a run of several files: a stop (130, 143 or
// any status not named above) before 2 before 3 before 1 before 0. Of two
// stops, the first.
int WorseExitStatus(int first, int second);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_EXIT_STATUS_H_

// What the command-line tool tells a user whose check was inconclusive: the
// main cause (evidence/failure_causes.h) in plain words and what to do about
// it, on one line.
#ifndef ARTICLECHECK_CLI_FAILURE_ADVICE_H_
#define ARTICLECHECK_CLI_FAILURE_ADVICE_H_

#include <string>

#include "check/check_outcome.h"
#include "settings/settings.h"

namespace articlecheck {

// One line (no line end) naming what went wrong and what to do, for an
// inconclusive check; "" for any other verdict. Names the hosts of
// `settings`, never the cookie list.
std::string FailureAdvice(const CheckOutcome& outcome, const Settings& settings);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_FAILURE_ADVICE_H_

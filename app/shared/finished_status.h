// The status text a finished check leaves in part 1 of the status bar: the
// verdict, and for an inconclusive check the main cause of its failures in a
// few words.
#ifndef ARTICLECHECK_APP_SHARED_FINISHED_STATUS_H_
#define ARTICLECHECK_APP_SHARED_FINISHED_STATUS_H_

#include <string>

#include "engine/check_view.h"

namespace articlecheck {

// The text for `outcome` (UTF-16); "" when the status stays as the check
// left it (a listed article, a stop).
std::u16string FinishedStatusText(const CheckOutcome& outcome);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_FINISHED_STATUS_H_

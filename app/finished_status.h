// The status text a finished check leaves in part 1 of the status bar: the
// verdict, and for an inconclusive check the main cause of its failures in a
// few words.
#ifndef ARTICLECHECK_APP_FINISHED_STATUS_H_
#define ARTICLECHECK_APP_FINISHED_STATUS_H_

#include <QString>

#include "engine/check_view.h"
#include "engine/settings.h"

namespace articlecheck {

// The text for `outcome`; a null QString when the status stays as the check
// left it (a stop). A check that listed an article ends on the found text,
// one whose article had been listed earlier in this run on a text that says
// so.
QString FinishedStatusText(const CheckOutcome& outcome);

// What to do about the main cause of an inconclusive check, in a few lines
// for the status bar's tooltip; "" when there is nothing to advise. `settings`
// are the check's (their hosts are named; the cookie list never is).
QString FinishedStatusTip(const CheckOutcome& outcome, const Settings& settings);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_FINISHED_STATUS_H_

// What a finished check leaves in part 1 of the status bar, the same in every
// front end: the verdict, for an inconclusive check the main cause of its
// failures in a few words, and the advice on that cause for the part's
// tooltip. UTF-16; pure functions, any thread may call.
#ifndef ARTICLECHECK_APP_SHARED_FINISHED_STATUS_H_
#define ARTICLECHECK_APP_SHARED_FINISHED_STATUS_H_

#include <string>

#include "check/check_outcome.h"
#include "settings/settings.h"

namespace articlecheck {

// The text for `outcome`; "" when the status stays as the check left it. A
// check that listed an article ends on the found text, one whose article had
// been listed earlier in this run on a text that says so; a stopped check
// that listed nothing on the stopped text.
std::u16string FinishedStatusText(const CheckOutcome& outcome);

// What to do about the main cause of an inconclusive check, in a few lines
// for the status bar's tooltip, ending with the check's figures (the
// verification advice names the search budget as a way to stay under the
// service's limit); for a "not found" check cut short by its search budget,
// the sentences searched and the chance a copy was missed; "" otherwise. `settings` are the check's
// (their hosts are named; the cookie list never is).
std::u16string FinishedStatusTip(const CheckOutcome& outcome, const Settings& settings);

// The notes that follow the advice in the status bar's tooltip after any
// check, one per line: how many pieces of the text were too short to search,
// how many result entries were left out as the writer's own addresses, and
// why the check ran without the memory of earlier checks. "" when there
// is nothing to note.
std::u16string FinishedStatusNotes(const CheckOutcome& outcome);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_FINISHED_STATUS_H_

// NetworkStop: the rule that ends the searching of a check whose first
// searches all failed the same way on the network. When the host names do not
// resolve, nothing listens or nothing answers, every further search would
// fail the same way after its own wait (83 sentences made 166 requests, and
// over ten minutes against a server that never answers); the check stops
// instead, as it does at a verification answer, and names the cause once.
//
// The rule: the first kNetworkStopSearches searches of the check to end (a
// search answered from the memory of earlier checks sends nothing and does
// not count) all failed with one and the same network cause (IsNetworkCause).
// Any other outcome among them (a search answered, or failed another way)
// settles that the check goes on.
#ifndef ARTICLECHECK_CHECK_NETWORK_STOP_H_
#define ARTICLECHECK_CHECK_NETWORK_STOP_H_

#include "threads/mutex.h"
#include "web/failure_cause.h"

namespace articlecheck {

// True for the causes that tell of the network or the host rather than of
// one answer: a name that does not resolve, no connection, no answer in time,
// a proxy that refuses or whose name does not resolve.
bool IsNetworkCause(FailureCause cause);

class NetworkStop {
 public:
  // Called once for every search that sent a request, with the cause it
  // ended with (kNone when answered). True exactly once: for the search that
  // completes the rule. Any thread.
  bool NoteSearch(FailureCause cause);

 private:
  // A leaf lock: nothing is called while it is held.
  Mutex mutex_;
  int failed_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;  // the first searches, all failed with `cause_`
  FailureCause cause_ ARTICLECHECK_GUARDED_BY(mutex_) = FailureCause::kNone;
  bool settled_ ARTICLECHECK_GUARDED_BY(mutex_) = false;  // the rule was met, or can no longer be
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_NETWORK_STOP_H_

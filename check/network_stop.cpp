/*
 * Sorts failure causes into network and other ones, and counts the leading searches that fail with
 * one network cause until the stop rule is met or ruled out.
 */
#include "check/network_stop.h"

#include "check/check_bounds.h"

namespace articlecheck {

bool IsNetworkCause(FailureCause cause) {
  switch (cause) {
    case FailureCause::kNameNotResolved:
    case FailureCause::kConnectionFailed:
    case FailureCause::kTimedOut:
    case FailureCause::kProxyRefused:
    case FailureCause::kProxyNameNotResolved:
      return true;
    default:
      return false;
  }
}

bool NetworkStop::NoteSearch(FailureCause cause) {
  MutexLock lock(mutex_);
  if (settled_) return false;
  // Any other outcome, kNone included, or a different cause settles the rule for good.
  if (!IsNetworkCause(cause) || (failed_ > 0 && cause != cause_)) {
    settled_ = true;
    return false;
  }
  cause_ = cause;
  if (++failed_ < kNetworkStopSearches) return false;
  settled_ = true;
  return true;
}

}  // namespace articlecheck

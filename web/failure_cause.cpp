/*
 * Tells a proxy failure cause apart from the others by comparing it with exactly two causes.
 */
#include "web/failure_cause.h"

namespace articlecheck {

bool IsProxyCause(FailureCause cause) {
  // A new proxy cause counts as one only once it is added to this comparison.
  return cause == FailureCause::kProxyRefused || cause == FailureCause::kProxyNameNotResolved;
}

}  // namespace articlecheck

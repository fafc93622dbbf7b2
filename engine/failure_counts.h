// FailureCounts: how many requests of one kind failed, per cause.
#ifndef ARTICLECHECK_ENGINE_FAILURE_COUNTS_H_
#define ARTICLECHECK_ENGINE_FAILURE_COUNTS_H_

#include <array>

#include "web/failure_cause.h"

namespace articlecheck {

struct FailureCounts {
  // Indexed by the cause's number; the kNone entry stays 0.
  std::array<int, kFailureCauseCount> by_cause{};

  int& operator[](FailureCause cause) { return by_cause[static_cast<int>(cause)]; }
  int operator[](FailureCause cause) const { return by_cause[static_cast<int>(cause)]; }

  int Total() const {
    int total = 0;
    for (int count : by_cause) total += count;
    return total;
  }
  // The cause counted most often; of equal counts the one listed first in
  // FailureCause. kNone when nothing was counted.
  FailureCause Main() const {
    int best = 0;
    for (int i = 1; i < kFailureCauseCount; ++i) {
      if (by_cause[i] > by_cause[best]) best = i;
    }
    return static_cast<FailureCause>(best);
  }
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_ENGINE_FAILURE_COUNTS_H_

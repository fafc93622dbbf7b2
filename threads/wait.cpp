#include "threads/wait.h"

#include <algorithm>
#include <limits>

#include "threads/condition_variable.h"
#include "threads/mutex.h"
#include "threads/thread_kit.h"

namespace articlecheck {

namespace {

// Waits like Delay until `deadline`, a moment of the steady clock. A deadline
// already past still passes the checkpoints and returns at once.
void DelayUntil(std::chrono::steady_clock::time_point deadline) {
  Checkpoint();
  {
    Mutex mutex;
    ConditionVariable timer;
    MutexLock lock(mutex);
    // Nothing notifies `timer`: only the deadline or a stop ends the wait.
    timer.WaitUntilOrStopped(mutex, CurrentStopToken(), deadline, [] { return false; });
  }
  Checkpoint();
}

}  // namespace

void PumpPendingInput() { Checkpoint(); }

namespace {

double MillisecondsPer(DelayUnit unit) {
  switch (unit) {
    case DelayUnit::kMilliseconds:
      return 1;
    case DelayUnit::kSeconds:
      return 1000;
    case DelayUnit::kMinutes:
      return 60000;
    case DelayUnit::kHours:
      return 3600000;
  }
  return static_cast<int>(unit);
}

}  // namespace

DelayTicks DelayLength(std::optional<int> duration, DelayUnit unit) {
  double count;
  double ms_per_unit;
  if (!duration.has_value() && unit == DelayUnit::kMilliseconds) {
    count = 18000000.0;
    ms_per_unit = 18000000.0;
  } else {
    count = duration.value_or(0);
    ms_per_unit = MillisecondsPer(unit);
  }
  // The due time is relative when negative (count x ms x -10000, in 100 ns);
  // a positive one names a moment already past, so nothing is waited.
  double due = count * ms_per_unit * -10000.0;
  if (!(due < 0)) return DelayTicks(0);
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max());
  if (-due >= kMax) return DelayTicks(std::numeric_limits<std::int64_t>::max());
  return DelayTicks(static_cast<std::int64_t>(-due));
}

bool Delay(std::optional<int> duration, DelayUnit unit) {
  DelayTicks length = DelayLength(duration, unit);
  // A thread suspended here waits its full time once resumed.
  Checkpoint();
  // Centuries are as good as for ever, and keep the deadline representable.
  constexpr auto kLongest = std::chrono::hours(24 * 365 * 100);
  auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::min<DelayTicks>(length, std::chrono::duration_cast<DelayTicks>(kLongest)));
  DelayUntil(std::chrono::steady_clock::now() + wait);
  return true;
}

}  // namespace articlecheck

// The two waiting operations of the dispatcher and the workers. There is no
// message queue to keep moving on their threads, so both are checkpoints of
// the thread kit (threads/thread_kit.h): a suspended thread waits in them and a
// stopped one leaves them by throwing ThreadStopped.
#ifndef ARTICLECHECK_THREADS_WAIT_H_
#define ARTICLECHECK_THREADS_WAIT_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace articlecheck {

// A checkpoint and nothing else: returns at once unless the thread is
// suspended or stopped.
void PumpPendingInput();

// Time in units of 100 ns, the resolution of a Delay.
using DelayTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// The unit of a Delay's duration. Any other value counts as that many
// milliseconds per unit (DelayUnit{7}: 7 ms; a negative one gives no wait).
enum class DelayUnit : int {
  kMilliseconds = 0,
  kSeconds = 1,
  kMinutes = 2,
  kHours = 3,
};

// How long Delay(duration, unit) waits: duration units. An absent duration
// in kMilliseconds waits 18000000 x 18000000 ms (practically for ever); an
// absent duration in another unit counts as 0. Computed in double precision
// and truncated toward zero; a negative product gives 0 and a huge one
// saturates.
DelayTicks DelayLength(std::optional<int> duration, DelayUnit unit = DelayUnit::kMilliseconds);

// Waits DelayLength(duration, unit). Only a stop of the calling kit thread
// ends it early (by throwing ThreadStopped); on other threads it always waits
// the full time. Returns true.
bool Delay(std::optional<int> duration = std::nullopt, DelayUnit unit = DelayUnit::kMilliseconds);

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_WAIT_H_

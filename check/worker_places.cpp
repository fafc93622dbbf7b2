/*
 * Hands out worker places under one mutex. TryTake checks the running count and the time since the
 * last start. GiveBack lowers the count and raises `given_back_` to wake waiters. WaitForPlace
 * sleeps until that counter differs from the value read before a refused TryTake.
 */
#include "check/worker_places.h"

#include <algorithm>

#include "threads/thread_kit.h"

namespace articlecheck {

std::chrono::milliseconds WorkerPlaces::TryTake(Clock::time_point now, int interval_ms) {
  using std::chrono::milliseconds;
  const milliseconds kInterval(std::max(interval_ms, kStartIntervalMs));
  MutexLock lock(mutex_);
  if (running_.load() >= kMaxRunningWorkers) return kInterval;
  if (last_start_) {
    const auto since = now - *last_start_;
    if (since < kInterval) {
      // Rounded up, so that the wait never ends a fraction of a millisecond
      // short of the interval.
      auto left = std::chrono::ceil<milliseconds>(kInterval - since);
      // Example: with a 50 ms interval and 49.3 ms since the last start, 0.7 ms is left, and ceil
      // makes it 1 ms.
      return left > milliseconds(0) ? left : milliseconds(1);
    }
  }
  running_.fetch_add(1);
  last_start_ = now;
  return milliseconds(0);
}

void WorkerPlaces::GiveBack() {
  running_.fetch_sub(1);
  {
    MutexLock lock(mutex_);
    ++given_back_;
  }
  given_back_wakeup_.NotifyAll();
}

std::uint64_t WorkerPlaces::GivenBackCount() const {
  MutexLock lock(mutex_);
  return given_back_;
}

void WorkerPlaces::WaitForPlace(std::uint64_t seen, Clock::time_point deadline) {
  Checkpoint();
  {
    MutexLock lock(mutex_);
    given_back_wakeup_.WaitUntilOrStopped(
        mutex_, CurrentStopToken(), deadline,
        [&]() ARTICLECHECK_REQUIRES(mutex_) { return given_back_ != seen; });
  }
  Checkpoint();
}

}  // namespace articlecheck

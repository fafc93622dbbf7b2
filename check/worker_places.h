// WorkerPlaces: the process's places for workers and the spacing of their
// starts. Every check shares them: at most kMaxRunningWorkers workers run at
// once, whichever check started them (a stopped check's workers keep their
// places until their threads have wound down), and no two worker starts are
// closer than kStartIntervalMs, also when one check replaces another.
#ifndef ARTICLECHECK_CHECK_WORKER_PLACES_H_
#define ARTICLECHECK_CHECK_WORKER_PLACES_H_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "threads/condition_variable.h"
#include "threads/mutex.h"
#include "threads/thread_annotations.h"

namespace articlecheck {

inline constexpr int kMaxRunningWorkers = 4;
inline constexpr int kStartIntervalMs = 50;

class WorkerPlaces {
 public:
  using Clock = std::chrono::steady_clock;

  WorkerPlaces() = default;
  WorkerPlaces(const WorkerPlaces&) = delete;
  WorkerPlaces& operator=(const WorkerPlaces&) = delete;

  // Takes a place for a worker that starts at `now` when a place is free and
  // the last start was at least `interval_ms` (taken as kStartIntervalMs
  // when below it) before `now`; returns 0 ms then. Otherwise takes nothing
  // and returns how long to wait before asking again: the interval while
  // every place is taken, else what is left of it. Takes are one at a time,
  // whichever checks' dispatchers ask. Any thread.
  std::chrono::milliseconds TryTake(Clock::time_point now, int interval_ms = kStartIntervalMs)
      ARTICLECHECK_EXCLUDES(mutex_);

  // Gives one place back and wakes WaitForPlace. Any thread, with or
  // without RunLock (a worker stopped on its way cannot wait for that lock
  // any more).
  void GiveBack() ARTICLECHECK_EXCLUDES(mutex_);

  // How many places were given back so far; read it before TryTake and
  // hand it to WaitForPlace.
  std::uint64_t GivenBackCount() const ARTICLECHECK_EXCLUDES(mutex_);

  // The dispatcher's wait after TryTake refused: ends once a place has been
  // given back since GivenBackCount() was `seen`, at `deadline`, or at a stop
  // of the calling kit thread (which throws ThreadStopped). Never holds
  // RunLock while it waits.
  void WaitForPlace(std::uint64_t seen, Clock::time_point deadline) ARTICLECHECK_EXCLUDES(mutex_);

  // RunningCount: workers that took a place and have not given it back. Any
  // thread; a read without the lock may be stale by one start or end.
  int RunningCount() const { return running_.load(); }

 private:
  std::atomic<int> running_{0};
  // A leaf lock: nothing is called under it but the wait for a place.
  mutable Mutex mutex_;
  std::optional<Clock::time_point> last_start_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::uint64_t given_back_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;
  ConditionVariable given_back_wakeup_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_WORKER_PLACES_H_

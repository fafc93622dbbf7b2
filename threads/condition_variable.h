// ConditionVariable: waiting with an annotated Mutex (threads/mutex.h) until
// a condition holds. The waits require the mutex, so the analysis checks
// that the caller holds it; the condition runs with the mutex held, and a
// lambda given as one is annotated ARTICLECHECK_REQUIRES(mutex) to read what
// the mutex guards. Any thread may wait or notify.
#ifndef ARTICLECHECK_THREADS_CONDITION_VARIABLE_H_
#define ARTICLECHECK_THREADS_CONDITION_VARIABLE_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <stop_token>

#include "threads/mutex.h"
#include "threads/thread_annotations.h"

namespace articlecheck {

class ConditionVariable {
 public:
  using Clock = std::chrono::steady_clock;

  ConditionVariable() = default;
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  // Wakes every waiter; with or without the mutex held.
  void NotifyAll() { cv_.notify_all(); }

  // Releases `mutex` while it waits and holds it again on return. Returns
  // once ready() is true, `token` is stopped (a stop wakes the wait, see
  // threads/stop_wait.h) or `deadline` has passed; returns ready() as it is
  // at the end (WaitOrStopped has no deadline). A default token never
  // stops.
  bool WaitOrStopped(Mutex& mutex, const std::stop_token& token, const std::function<bool()>& ready)
      ARTICLECHECK_REQUIRES(mutex);
  bool WaitUntilOrStopped(Mutex& mutex, const std::stop_token& token, Clock::time_point deadline,
                          const std::function<bool()>& ready) ARTICLECHECK_REQUIRES(mutex);

 private:
  std::condition_variable_any cv_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_CONDITION_VARIABLE_H_

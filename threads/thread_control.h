// ThreadKit::Control, the control record of one kit thread: the kit's own
// (thread_kit.cpp) and, for looking only, the tests'.
#ifndef ARTICLECHECK_THREADS_THREAD_CONTROL_H_
#define ARTICLECHECK_THREADS_THREAD_CONTROL_H_

#include <atomic>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "threads/condition_variable.h"
#include "threads/mutex.h"
#include "threads/stop_link.h"
#include "threads/thread_kit.h"

namespace articlecheck {

// The control record of one kit thread. The thread itself only touches
// `stop`, `mutex`, `wakeup`, `suspend_count` and `ended`; everything else
// belongs to the kit's tables.
struct ThreadKit::Control {
  std::thread thread;
  std::once_flag join_once;
  std::atomic<bool> joined{false};
  std::stop_source stop;
  // Stops this thread when the token it was linked to stops.
  std::optional<StopLink> link;

  Mutex mutex;
  ConditionVariable wakeup;           // suspension lifted, or thread ended
  std::atomic<int> suspend_count{0};  // changed under `mutex`
  std::atomic<bool> ended{false};     // set under `mutex`
  bool closed = false;                // handle closed; under the kit's table mutex

  void Join() {
    std::call_once(join_once, [this] {
      if (thread.joinable()) thread.join();
      joined.store(true);
    });
  }
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_THREAD_CONTROL_H_

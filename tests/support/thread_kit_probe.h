// What the tests look at inside a ThreadKit: whether every thread of a
// check has ended, and whether the kit let go of the records of threads
// that ended with their handle closed.
#ifndef ARTICLECHECK_TESTS_SUPPORT_THREAD_KIT_PROBE_H_
#define ARTICLECHECK_TESTS_SUPPORT_THREAD_KIT_PROBE_H_

#include <cstddef>

#include "threads/mutex.h"
#include "threads/thread_control.h"
#include "threads/thread_kit.h"

namespace articlecheck {

class ThreadKitProbe {
 public:
  // Threads of the kit that have not ended yet, open handle or not.
  static int LiveThreadCount(const ThreadKit& kit) {
    MutexLock lock(kit.table_mutex_);
    int live = 0;
    for (const auto& control : kit.all_) {
      if (!control->ended.load()) ++live;
    }
    return live;
  }

  // Control records still held (threads not yet joined plus open handles).
  static std::size_t RecordCount(const ThreadKit& kit) {
    MutexLock lock(kit.table_mutex_);
    return kit.all_.size();
  }
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_THREAD_KIT_PROBE_H_

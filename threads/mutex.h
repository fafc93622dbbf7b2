// Mutex and MutexLock: a std::mutex and its scoped holder that clang's
// thread-safety analysis knows as a lock (threads/thread_annotations.h), so
// that members marked ARTICLECHECK_GUARDED_BY one of them are checked at
// compile time. ConditionVariable (threads/condition_variable.h) waits with
// one. Not re-entrant; any thread may lock.
#ifndef ARTICLECHECK_THREADS_MUTEX_H_
#define ARTICLECHECK_THREADS_MUTEX_H_

#include <mutex>

#include "threads/thread_annotations.h"

namespace articlecheck {

class ARTICLECHECK_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() ARTICLECHECK_ACQUIRE() { mutex_.lock(); }
  void Unlock() ARTICLECHECK_RELEASE() { mutex_.unlock(); }

 private:
  friend class ConditionVariable;  // releases and retakes the lock while it waits
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class ARTICLECHECK_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ARTICLECHECK_ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() ARTICLECHECK_RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_MUTEX_H_

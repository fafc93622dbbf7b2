// Mutex and MutexLock: a std::mutex and its scoped holder that clang's
// thread-safety analysis knows as a lock (threads/thread_annotations.h), so
// that members marked GUARDED_BY one of them are checked at compile time.
// Not re-entrant; any thread may lock.
#ifndef ARTICLECHECK_THREADS_MUTEX_H_
#define ARTICLECHECK_THREADS_MUTEX_H_

#include <mutex>

#include "threads/thread_annotations.h"

namespace articlecheck {

class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() ACQUIRE() { mutex_.lock(); }
  void Unlock() RELEASE() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_MUTEX_H_

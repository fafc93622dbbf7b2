#include "threads/condition_variable.h"

#include <mutex>

#include "threads/stop_wait.h"

namespace articlecheck {
namespace {

// The caller's hold on `mutex` as the standard waits take it: adopted on
// entry, given back (still held) on the way out, so that the caller's
// MutexLock stays the one that releases it.
class BorrowedLock {
 public:
  explicit BorrowedLock(std::mutex& mutex) : lock_(mutex, std::adopt_lock) {}
  ~BorrowedLock() { lock_.release(); }
  BorrowedLock(const BorrowedLock&) = delete;
  BorrowedLock& operator=(const BorrowedLock&) = delete;
  std::unique_lock<std::mutex>& get() { return lock_; }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace

bool ConditionVariable::WaitOrStopped(Mutex& mutex, const std::stop_token& token,
                                      const std::function<bool()>& ready) {
  BorrowedLock lock(mutex.mutex_);
  return articlecheck::WaitOrStopped(cv_, lock.get(), token, ready);
}

bool ConditionVariable::WaitUntilOrStopped(Mutex& mutex, const std::stop_token& token,
                                           Clock::time_point deadline,
                                           const std::function<bool()>& ready) {
  BorrowedLock lock(mutex.mutex_);
  return articlecheck::WaitUntilOrStopped(cv_, lock.get(), token, deadline, ready);
}

}  // namespace articlecheck

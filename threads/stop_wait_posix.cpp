/*
 * Linux waits: both functions hand the predicate and token to condition_variable_any's stop-token
 * waits, which register a stop callback that wakes the wait at once.
 */
#include "threads/stop_wait.h"

namespace articlecheck {

bool WaitUntilOrStopped(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                        const std::stop_token& token,
                        std::chrono::steady_clock::time_point deadline,
                        const std::function<bool()>& ready) {
  // Returns ready() as last evaluated, so false means a stop or the deadline ended the wait first.
  return cv.wait_until(lock, token, deadline, ready);
}

bool WaitOrStopped(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   const std::stop_token& token, const std::function<bool()>& ready) {
  return cv.wait(lock, token, ready);
}

}  // namespace articlecheck

#include <algorithm>

#include "threads/stop_wait.h"

namespace articlecheck {
namespace {

// How late a stop may be seen; a waiting thread wakes this often.
constexpr auto kStopLook = std::chrono::milliseconds(10);

}  // namespace

bool WaitUntilOrStopped(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                        const std::stop_token& token,
                        std::chrono::steady_clock::time_point deadline,
                        const std::function<bool()>& ready) {
  while (!ready()) {
    if (token.stop_requested()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // (deadline - now) first: now + kStopLook may not fit a far deadline.
    cv.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now, kStopLook));
  }
  return true;
}

bool WaitOrStopped(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   const std::stop_token& token, const std::function<bool()>& ready) {
  return WaitUntilOrStopped(cv, lock, token, std::chrono::steady_clock::time_point::max(), ready);
}

}  // namespace articlecheck

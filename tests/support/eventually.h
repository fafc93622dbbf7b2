// Eventually: waits for a condition that another thread makes true.
#ifndef ARTICLECHECK_TESTS_SUPPORT_EVENTUALLY_H_
#define ARTICLECHECK_TESTS_SUPPORT_EVENTUALLY_H_

#include <chrono>
#include <thread>

namespace articlecheck {

// Generous: a bound that only catches a hang, never a slow machine.
inline constexpr std::chrono::milliseconds kHang(20000);

// Polls `done` every millisecond until it holds (true) or `limit` has passed
// (false).
template <typename Pred>
bool Eventually(Pred done, std::chrono::milliseconds limit = kHang) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_EVENTUALLY_H_

// Waiting on a condition variable until a predicate holds, a stop is
// requested or a deadline passes: the waits of the thread kit and of Delay.
// One file per platform. On Linux this is the standard library's stop-token
// wait, woken by a stop callback at once. The Windows build's runtime
// (mingw-w64, GCC 12) can hang for good in the destructor of a stop callback
// that another thread is still running, which those waits race into when a
// stop wakes them; there the wait looks at the token every 10 ms instead and
// registers no callback.
#ifndef ARTICLECHECK_THREADS_STOP_WAIT_H_
#define ARTICLECHECK_THREADS_STOP_WAIT_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

namespace articlecheck {

// Waits with `lock` (held on entry and on return) until ready() is true,
// `token` is stopped or `deadline` has passed; returns ready() as it is at
// the end. ready() runs with the lock held.
bool WaitUntilOrStopped(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                        const std::stop_token& token,
                        std::chrono::steady_clock::time_point deadline,
                        const std::function<bool()>& ready);

// The same without a deadline.
bool WaitOrStopped(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   const std::stop_token& token, const std::function<bool()>& ready);

}  // namespace articlecheck

#endif  // ARTICLECHECK_THREADS_STOP_WAIT_H_

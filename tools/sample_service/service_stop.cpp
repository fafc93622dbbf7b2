/*
 * Keeps one process-wide stopping flag under a mutex. MarkServiceStopping sets it and wakes every
 * sleeper, and SleepUnlessStopping waits with the flag as the wait predicate.
 */
#include "tools/sample_service/service_stop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace articlecheck::sample {
namespace {

std::mutex stop_mutex;
std::condition_variable stop_changed;
bool stopping = false;

}  // namespace

void MarkServiceStopping() {
  std::lock_guard<std::mutex> lock(stop_mutex);
  stopping = true;
  stop_changed.notify_all();
}

bool ServiceStopping() {
  std::lock_guard<std::mutex> lock(stop_mutex);
  return stopping;
}

bool SleepUnlessStopping(int ms) {
  std::unique_lock<std::mutex> lock(stop_mutex);
  // Returns false at once if stopping was already set.
  return !stop_changed.wait_for(lock, std::chrono::milliseconds(ms), [] { return stopping; });
}

}  // namespace articlecheck::sample

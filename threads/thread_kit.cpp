#include "threads/thread_kit.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "threads/stop_link.h"
#include "threads/thread_control.h"

namespace articlecheck {

namespace {

// The record of the calling thread, or null on threads the kit did not start.
thread_local ThreadKit::Control* current_control = nullptr;

}  // namespace

namespace {

// The checkpoint work on the calling thread's own record, which the kit's
// entry routine put in `current_control`.
struct ThreadKitAccess {
  static void Checkpoint(ThreadKit::Control* control) {
    if (control->stop.stop_requested()) throw ThreadStopped{};
    if (control->suspend_count.load() > 0) {
      MutexLock lock(control->mutex);
      control->wakeup.WaitOrStopped(control->mutex, control->stop.get_token(),
                                    [control] { return control->suspend_count.load() == 0; });
    }
    if (control->stop.stop_requested()) throw ThreadStopped{};
  }
  static std::stop_token Token(ThreadKit::Control* control) { return control->stop.get_token(); }
};

}  // namespace

void Checkpoint() {
  if (current_control != nullptr) ThreadKitAccess::Checkpoint(current_control);
}

std::stop_token CurrentStopToken() {
  if (current_control == nullptr) return {};
  return ThreadKitAccess::Token(current_control);
}

void KitLock::Enter() {
  Checkpoint();
  MutexLock lock(mutex_);
  if (!released_.WaitOrStopped(mutex_, CurrentStopToken(),
                               [this]() ARTICLECHECK_REQUIRES(mutex_) { return !held_; })) {
    throw ThreadStopped{};
  }
  held_ = true;
}

void KitLock::Leave() {
  {
    MutexLock lock(mutex_);
    held_ = false;
  }
  // Every waiter is woken: one that was stopped meanwhile leaves without
  // taking the lock, and must not swallow the wake-up of another.
  released_.NotifyAll();
}

ThreadKit::ThreadKit() = default;

ThreadKit::~ThreadKit() {
  StopAll();
  JoinAll();
}

bool ThreadKit::StartThread(Routine routine, int argument, ThreadHandle* handle, bool keep_handle,
                            std::stop_token linked_stop) {
  if (handle != nullptr) *handle = kNoThread;
  auto control = std::make_shared<Control>();
  Control* raw = control.get();
  if (linked_stop.stop_possible()) {
    // A token already stopped stops the thread at once: it then starts
    // stopped and leaves at its first checkpoint.
    raw->link.emplace(std::move(linked_stop), raw->stop);
  }
  try {
    raw->thread = std::thread([raw, routine = std::move(routine), argument] {
      current_control = raw;
      try {
        routine(argument);
      } catch (const ThreadStopped&) {
        // The stop unwound the routine; that is how a terminated thread ends.
      }
      current_control = nullptr;
      MutexLock lock(raw->mutex);
      raw->ended.store(true);
      raw->wakeup.NotifyAll();
    });
  } catch (const std::system_error&) {
    return false;
  }

  std::vector<std::shared_ptr<Control>> to_join;
  ThreadHandle issued = kNoThread;
  {
    MutexLock lock(table_mutex_);
    all_.push_back(control);
    if (keep_handle) {
      do {
        ++last_handle_;
      } while (last_handle_ == kNoThread || open_.count(last_handle_) != 0);
      issued = last_handle_;
      open_.emplace(issued, control);
    } else {
      control->closed = true;
    }
    ReapLocked(&to_join);
  }
  for (auto& ended : to_join) ended->Join();
  if (handle != nullptr) *handle = issued;
  return true;
}

std::shared_ptr<ThreadKit::Control> ThreadKit::Find(ThreadHandle handle) const {
  if (handle == kNoThread) return nullptr;
  MutexLock lock(table_mutex_);
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : it->second;
}

void ThreadKit::ReapLocked(std::vector<std::shared_ptr<Control>>* to_join) {
  for (auto it = all_.begin(); it != all_.end();) {
    if ((*it)->closed && (*it)->ended.load()) {
      to_join->push_back(std::move(*it));
      it = all_.erase(it);
    } else {
      ++it;
    }
  }
}

bool ThreadKit::WaitThread(ThreadHandle handle, std::chrono::milliseconds timeout) {
  auto control = Find(handle);
  if (control == nullptr) return false;
  const auto deadline = ConditionVariable::Clock::now() + timeout;
  MutexLock lock(control->mutex);
  // No stop ends this wait: the token of a thread outside the kit.
  return control->wakeup.WaitUntilOrStopped(control->mutex, std::stop_token(), deadline,
                                            [&] { return control->ended.load(); });
}

bool ThreadKit::Suspend(ThreadHandle handle) {
  auto control = Find(handle);
  if (control == nullptr) return false;
  MutexLock lock(control->mutex);
  return control->suspend_count.fetch_add(1) == 0;
}

bool ThreadKit::Resume(ThreadHandle handle) {
  auto control = Find(handle);
  if (control == nullptr) return false;
  MutexLock lock(control->mutex);
  if (control->suspend_count.load() == 0) return false;
  bool runs_again = control->suspend_count.fetch_sub(1) == 1;
  if (runs_again) control->wakeup.NotifyAll();
  return runs_again;
}

int ThreadKit::ExitCode(ThreadHandle handle) {
  auto control = Find(handle);
  if (control == nullptr) return 0;
  // Every routine ends with 0, whether it returned or was stopped.
  return control->ended.load() ? 0 : kStillActive;
}

ThreadStatus ThreadKit::ThreadState(ThreadHandle handle) {
  auto control = Find(handle);
  if (control == nullptr) return ThreadStatus::kUnknown;
  return control->ended.load() ? ThreadStatus::kEnded : ThreadStatus::kRunning;
}

bool ThreadKit::Terminate(ThreadHandle handle) {
  auto control = Find(handle);
  if (control == nullptr) return false;
  control->stop.request_stop();
  return true;
}

bool ThreadKit::CloseThread(ThreadHandle handle) {
  std::vector<std::shared_ptr<Control>> to_join;
  {
    MutexLock lock(table_mutex_);
    auto it = open_.find(handle);
    if (handle == kNoThread || it == open_.end()) return false;
    it->second->closed = true;
    open_.erase(it);
    ReapLocked(&to_join);
  }
  for (auto& ended : to_join) ended->Join();
  return true;
}

void ThreadKit::StopAll() {
  std::vector<std::shared_ptr<Control>> records;
  {
    MutexLock lock(table_mutex_);
    records = all_;
  }
  for (auto& control : records) control->stop.request_stop();
}

void ThreadKit::JoinAll() {
  // A thread being joined may still start others (a dispatcher between two
  // checkpoints), so look again until a pass finds nothing new.
  for (;;) {
    std::vector<std::shared_ptr<Control>> records;
    {
      MutexLock lock(table_mutex_);
      for (auto& control : all_) {
        if (!control->joined.load()) records.push_back(control);
      }
    }
    if (records.empty()) break;
    for (auto& control : records) control->Join();
  }
  std::vector<std::shared_ptr<Control>> to_join;
  MutexLock lock(table_mutex_);
  ReapLocked(&to_join);
  // Reaped records were joined above; releasing them here is safe.
}

}  // namespace articlecheck

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "threads/stop_link.h"

namespace articlecheck {
namespace {

// How late a linked stop may be passed on.
constexpr auto kStopLook = std::chrono::milliseconds(10);

struct Link {
  std::stop_token from;
  std::stop_source to;
};

// The links of the process and the one thread that watches them. The thread
// sleeps while there is no link. It is never joined: the watcher lives as
// long as the process, and a process that ends takes the thread with it
// (joining it from a destructor at exit could wait on a thread the system has
// already ended).
class Watcher {
 public:
  static Watcher& Get() {
    static Watcher* watcher = new Watcher;
    return *watcher;
  }

  std::list<Link>::iterator Add(std::stop_token from, std::stop_source to) {
    std::lock_guard lock(mutex_);
    auto it = links_.insert(links_.end(), Link{std::move(from), std::move(to)});
    if (!started_) {
      started_ = true;
      std::thread([this] { Run(); }).detach();
    }
    changed_.notify_one();
    return it;
  }

  // After this returns the watcher no longer looks at the link: it passes
  // stops on with the lock held.
  void Remove(std::list<Link>::iterator it) {
    std::lock_guard lock(mutex_);
    links_.erase(it);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (links_.empty()) {
        changed_.wait(lock);
        continue;
      }
      for (auto it = links_.begin(); it != links_.end();) {
        if (it->from.stop_requested()) {
          it->to.request_stop();
          // Passed on for good: the link has nothing left to do.
          it->from = std::stop_token();
        }
        ++it;
      }
      changed_.wait_for(lock, kStopLook);
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Link> links_;
  bool started_ = false;
};

}  // namespace

struct StopLink::State {
  bool linked = false;
  std::list<Link>::iterator link;
};

StopLink::StopLink(std::stop_token from, std::stop_source to) : state_(std::make_unique<State>()) {
  if (!from.stop_possible()) return;
  if (from.stop_requested()) {
    to.request_stop();
    return;
  }
  state_->link = Watcher::Get().Add(std::move(from), std::move(to));
  state_->linked = true;
}

StopLink::~StopLink() {
  if (state_->linked) Watcher::Get().Remove(state_->link);
}

}  // namespace articlecheck

// ViewGate: lets the threads of a check tell their events (CheckEvents) to
// the one who watches it until the gate is closed, and lets the closer know
// that no call is still in progress.
#ifndef ARTICLECHECK_CHECK_VIEW_GATE_H_
#define ARTICLECHECK_CHECK_VIEW_GATE_H_

#include <atomic>

#include "check/check_events.h"

namespace articlecheck {

class ViewGate {
 public:
  // `view` is not owned; it may be null (then nothing is ever called).
  explicit ViewGate(CheckEvents* view) : view_(view) {}
  ViewGate(const ViewGate&) = delete;
  ViewGate& operator=(const ViewGate&) = delete;

  // Runs fn(*view) unless the gate is closed; true when it ran.
  template <typename Fn>
  bool Call(Fn&& fn) {
    if (view_ == nullptr) return false;
    in_flight_.fetch_add(1);
    // Both atomics are sequentially consistent: either Close sees this call
    // in flight and waits for it, or this call sees the gate closed.
    if (closed_.load()) {
      in_flight_.fetch_sub(1);
      return false;
    }
    struct Leave {
      std::atomic<int>& count;
      ~Leave() { count.fetch_sub(1); }
    } leave{in_flight_};
    fn(*view_);
    return true;
  }

  // After Close returns no call runs and none will start. View calls never
  // block for long, so the wait is short. Must not be called from inside Call.
  void Close();

  bool closed() const { return closed_.load(); }

 private:
  CheckEvents* view_;
  std::atomic<int> in_flight_{0};
  std::atomic<bool> closed_{false};
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_VIEW_GATE_H_

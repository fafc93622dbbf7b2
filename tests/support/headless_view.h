// HeadlessView: a check's watcher without a window, for tests and tools that
// run checks through a CheckController. It answers ReadText with a fixed
// text and keeps the last verdict; every other event it drops. Any thread
// may call it.
#ifndef ARTICLECHECK_TESTS_SUPPORT_HEADLESS_VIEW_H_
#define ARTICLECHECK_TESTS_SUPPORT_HEADLESS_VIEW_H_

#include <utility>

#include "check/check_events.h"
#include "data/text.h"
#include "threads/mutex.h"

namespace articlecheck {

class HeadlessView : public CheckEvents {
 public:
  explicit HeadlessView(Text text) : text_(std::move(text)) {}
  Text ReadText() override { return text_; }
  void OnCheckFinished(const CheckOutcome& outcome) override {
    MutexLock lock(mutex_);
    outcome_ = outcome;
  }
  // The outcome given by OnCheckFinished; a default one before.
  CheckOutcome outcome() {
    MutexLock lock(mutex_);
    return outcome_;
  }

 private:
  const Text text_;
  Mutex mutex_;
  CheckOutcome outcome_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_HEADLESS_VIEW_H_

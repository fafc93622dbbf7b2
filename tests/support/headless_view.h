// HeadlessView: a check's view without a window, for tests and tools that run
// checks through a CheckController. It answers ReadText with a fixed text,
// numbers the rows it is asked for and keeps the last verdict; everything
// else it drops. Any thread may call it.
#ifndef ARTICLECHECK_TESTS_SUPPORT_HEADLESS_VIEW_H_
#define ARTICLECHECK_TESTS_SUPPORT_HEADLESS_VIEW_H_

#include <atomic>
#include <utility>

#include "check/check_view.h"
#include "data/text.h"
#include "threads/mutex.h"

namespace articlecheck {

class HeadlessView : public CheckView {
 public:
  explicit HeadlessView(Text text) : text_(std::move(text)) {}
  Text ReadText() override { return text_; }
  void SetStatusText(int, const Text&) override {}
  int AddRow() override { return rows_++; }
  void SetItemText(int, int, const Text&) override {}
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
  std::atomic<int> rows_{0};
  Mutex mutex_;
  CheckOutcome outcome_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_HEADLESS_VIEW_H_

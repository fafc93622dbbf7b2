// RecordingView: a CheckView for engine tests that checks a fixed text and
// records the listed addresses and every finished check's outcome. Its
// callbacks may come from any thread.
#ifndef ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_
#define ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_

#include <mutex>
#include <utility>
#include <vector>

#include "engine/check_view.h"

namespace articlecheck {

class RecordingView : public CheckView {
 public:
  explicit RecordingView(Text text) : text_(std::move(text)) {}
  Text ReadText() override { return text_; }
  void SetStatusText(int, const Text&) override {}
  int AddRow() override {
    std::lock_guard lock(mutex_);
    rows_.emplace_back();
    return static_cast<int>(rows_.size()) - 1;
  }
  void SetItemText(int row, int column, const Text& text) override {
    std::lock_guard lock(mutex_);
    if (column == 0 && row >= 0 && row < static_cast<int>(rows_.size())) rows_[row] = text;
  }
  void OnCheckFinished(const CheckOutcome& outcome) override {
    std::lock_guard lock(mutex_);
    outcomes_.push_back(outcome);
  }
  // Column 0 of every row, in row order.
  std::vector<Text> rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
  }
  std::vector<CheckOutcome> outcomes() const {
    std::lock_guard lock(mutex_);
    return outcomes_;
  }

 private:
  const Text text_;
  mutable std::mutex mutex_;
  std::vector<Text> rows_;
  std::vector<CheckOutcome> outcomes_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_

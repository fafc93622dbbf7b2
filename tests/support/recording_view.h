// RecordingView: a check's view that records every call, from any thread,
// for tests to read back: status texts ("part:text"), rows, reported
// articles, progress calls and verdicts.
#ifndef ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_
#define ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "check/check_view.h"
#include "data/text.h"
#include "threads/mutex.h"

namespace articlecheck {

class RecordingView : public CheckView {
 public:
  explicit RecordingView(Text text = "") : text_(std::move(text)) {}

  void set_text(Text text) {
    MutexLock lock(mutex_);
    text_ = std::move(text);
  }
  Text ReadText() override {
    MutexLock lock(mutex_);
    return text_;
  }
  void SetStatusText(int part, const Text& text) override {
    MutexLock lock(mutex_);
    statuses_.push_back(std::to_string(part) + ":" + text);
  }
  int AddRow() override {
    MutexLock lock(mutex_);
    rows_.emplace_back();
    return static_cast<int>(rows_.size()) - 1;
  }
  void SetItemText(int row, int column, const Text& text) override {
    MutexLock lock(mutex_);
    if (column == 0 && row >= 0 && row < static_cast<int>(rows_.size())) rows_[row] = text;
  }
  void OnArticleReported(const ReportedArticle& article) override {
    MutexLock lock(mutex_);
    reported_.push_back(article);
  }
  void OnProgress(const CheckProgress& progress) override {
    ++progress_calls_;
    MutexLock lock(mutex_);
    progress_.push_back(
        {std::chrono::steady_clock::now(), progress.handed_out, std::this_thread::get_id()});
  }
  void OnCheckFinished(const CheckOutcome& outcome) override {
    MutexLock lock(mutex_);
    outcomes_.push_back(outcome);
  }

  std::vector<std::string> statuses() const {
    MutexLock lock(mutex_);
    return statuses_;
  }
  std::vector<Text> rows() const {
    MutexLock lock(mutex_);
    return rows_;
  }
  std::vector<ReportedArticle> reported() const {
    MutexLock lock(mutex_);
    return reported_;
  }
  std::vector<CheckOutcome> outcomes() const {
    MutexLock lock(mutex_);
    return outcomes_;
  }
  int progress_calls() const { return progress_calls_; }
  // Each progress call: when, how many sentences were handed out, and from
  // which thread.
  struct ProgressCall {
    std::chrono::steady_clock::time_point at;
    int handed_out;
    std::thread::id thread;
  };
  std::vector<ProgressCall> progress() const {
    MutexLock lock(mutex_);
    return progress_;
  }

 private:
  mutable Mutex mutex_;
  Text text_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<std::string> statuses_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<Text> rows_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<ReportedArticle> reported_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<CheckOutcome> outcomes_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::atomic<int> progress_calls_{0};
  std::vector<ProgressCall> progress_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_

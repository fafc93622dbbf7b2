// RecordingView: a check's events recorded from any thread, for tests to read
// back: the status texts the check's steps call for ("part:text", as a
// window's part 1 shows them at those steps), the listed addresses as rows,
// the listed articles, each search and comparison, progress calls and
// verdicts.
#ifndef ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_
#define ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/shared/status_texts.h"
#include "check/check_events.h"
#include "data/text.h"
#include "threads/mutex.h"

namespace articlecheck {

class RecordingView : public CheckEvents {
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
  void OnCheckRefused(CheckRefusal) override { Status(kCaFileUnreadableStatus); }
  void OnCheckStarted() override { Status(kStartingStatus); }
  void OnSentenceSearching(int) override { Status(kSearchingStatus); }
  void OnSentenceSearched(int number, SearchState how, FailureCause cause) override {
    MutexLock lock(mutex_);
    searched_.push_back({number, how, cause});
  }
  void OnArticleCompared(const LedgerArticle& article) override {
    MutexLock lock(mutex_);
    compared_.push_back(article);
  }
  void OnArticleListed(const ReportedArticle& article) override {
    MutexLock lock(mutex_);
    rows_.push_back(article.url);
    statuses_.push_back(std::string("1:") + kFoundStatus);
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
  // The listed addresses, in the order they were listed.
  std::vector<Text> rows() const {
    MutexLock lock(mutex_);
    return rows_;
  }
  std::vector<ReportedArticle> reported() const {
    MutexLock lock(mutex_);
    return reported_;
  }
  struct Search {
    int number;
    SearchState how;
    FailureCause cause;
  };
  std::vector<Search> searched() const {
    MutexLock lock(mutex_);
    return searched_;
  }
  std::vector<LedgerArticle> compared() const {
    MutexLock lock(mutex_);
    return compared_;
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
  void Status(const char* text) {
    MutexLock lock(mutex_);
    statuses_.push_back(std::string("1:") + text);
  }

  mutable Mutex mutex_;
  Text text_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<std::string> statuses_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<Text> rows_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<ReportedArticle> reported_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<Search> searched_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<LedgerArticle> compared_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<CheckOutcome> outcomes_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::atomic<int> progress_calls_{0};
  std::vector<ProgressCall> progress_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_RECORDING_VIEW_H_

/*
 * Forwards a check's events from any thread to the presenter by queueing each one as a closure on
 * the window's update queue. Listed articles go through AddRow, so a later reset of the list
 * discards them. ReadText reads the edit box only on the window's thread and keeps a copy under
 * the mutex for the other threads.
 */
#include "app/shared/presenter_feed.h"

#include <utility>

namespace articlecheck {

PresenterFeed::PresenterFeed(ViewUpdates& updates, CheckPresenter& presenter,
                             std::function<Text()> read_text)
    : updates_(updates), presenter_(presenter), read_text_(std::move(read_text)) {}

Text PresenterFeed::ReadText() {
  // Other threads never call read_text_. They get the copy the window's thread took last, which is
  // a default Text until that first read.
  if (std::this_thread::get_id() != window_thread_) {
    MutexLock lock(mutex_);
    return last_text_;
  }
  Text text = read_text_();
  MutexLock lock(mutex_);
  last_text_ = text;
  return text;
}

void PresenterFeed::OnCheckRefused(CheckRefusal reason) {
  updates_.Post([this, reason] { presenter_.OnCheckRefused(reason); });
}

void PresenterFeed::OnCheckStarted() {
  updates_.Post([this] { presenter_.OnCheckStarted(); });
}

void PresenterFeed::OnSentenceSearching(int number) {
  updates_.Post([this, number] { presenter_.OnSentenceSearching(number); });
}

void PresenterFeed::OnArticleListed(const ReportedArticle& article) {
  updates_.AddRow([this, article] { presenter_.OnArticleListed(article); });
}

void PresenterFeed::OnProgress(const CheckProgress& progress) {
  updates_.Post([this, progress] { presenter_.OnProgress(progress); });
}

void PresenterFeed::OnCheckFinished(const CheckOutcome& outcome) {
  updates_.Post([this, outcome] { presenter_.OnCheckFinished(outcome); });
}

}  // namespace articlecheck

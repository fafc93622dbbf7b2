// PresenterFeed: the window's CheckEvents. It takes a check's events on the
// threads that tell them and hands them, through the window's one update
// queue (ViewUpdates), to the presenter on the window's thread, in the order
// they were told. A listed article goes in as a row of the list's current
// generation, so it is dropped when the list is emptied before it arrives.
// Events that change nothing a window shows (each search, each comparison)
// are not queued at all.
#ifndef ARTICLECHECK_APP_SHARED_PRESENTER_FEED_H_
#define ARTICLECHECK_APP_SHARED_PRESENTER_FEED_H_

#include <functional>
#include <thread>

#include "app/shared/check_presenter.h"
#include "app/shared/view_updates.h"
#include "check/check_events.h"
#include "data/text.h"
#include "threads/mutex.h"
#include "threads/thread_annotations.h"

namespace articlecheck {

class PresenterFeed : public CheckEvents {
 public:
  // `updates` and `presenter` are not owned and must outlive the feed.
  // `read_text` reads the edit box, on the window's thread: the thread that
  // makes the feed.
  PresenterFeed(ViewUpdates& updates, CheckPresenter& presenter, std::function<Text()> read_text);

  // On the window's thread the edit box's text (kept); on any other the
  // text the window's thread read last.
  Text ReadText() override ARTICLECHECK_EXCLUDES(mutex_);

  // Any thread.
  void OnCheckRefused(CheckRefusal reason) override;
  void OnCheckStarted() override;
  void OnSentenceSearching(int number) override;
  void OnArticleListed(const ReportedArticle& article) override;
  void OnProgress(const CheckProgress& progress) override;
  void OnCheckFinished(const CheckOutcome& outcome) override;

 private:
  ViewUpdates& updates_;
  CheckPresenter& presenter_;
  const std::function<Text()> read_text_;
  const std::thread::id window_thread_ = std::this_thread::get_id();
  Mutex mutex_;
  Text last_text_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_PRESENTER_FEED_H_

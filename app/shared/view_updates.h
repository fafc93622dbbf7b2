// ViewUpdates: the window's one queue for the updates that a check's threads
// hand over to the window's thread. The check's threads queue updates here;
// the window's thread runs them in the order they were queued, and nothing
// is queued or run once the window has begun to close.
//
// The result list is counted in generations: emptying it starts a new one,
// and a row queued in an earlier generation is dropped, so a late thread of
// an earlier check never writes into the rows of a newer one.
//
// Thread rules are given per function; the object itself is used from the
// window's thread and any number of others at once.
#ifndef ARTICLECHECK_APP_SHARED_VIEW_UPDATES_H_
#define ARTICLECHECK_APP_SHARED_VIEW_UPDATES_H_

#include <functional>
#include <vector>

#include "threads/mutex.h"
#include "threads/thread_annotations.h"

namespace articlecheck {

class ViewUpdates {
 public:
  using Update = std::function<void()>;

  // `wake` asks the window's thread to call RunPending soon (posting a
  // message to the window is the intended use). It is called with the
  // queue's lock held, at most once between two RunPending calls and never
  // after Close, so it must not wait for the window's thread.
  explicit ViewUpdates(std::function<void()> wake);
  ViewUpdates(const ViewUpdates&) = delete;
  ViewUpdates& operator=(const ViewUpdates&) = delete;

  // Any thread. Queues `update`, run whatever the list's generation.
  void Post(Update update) ARTICLECHECK_EXCLUDES(mutex_);
  // Any thread. Hands out the next row number of the list's current
  // generation (0 after each emptying) and queues `append`, which adds that
  // row with everything it shows; the numbers and the appends keep one
  // order. Dropped when the list is emptied before it runs.
  int AddRow(Update append) ARTICLECHECK_EXCLUDES(mutex_);

  // Window's thread. The list was emptied: row numbers restart at 0 and the
  // rows queued in earlier generations are dropped.
  void NewGeneration() ARTICLECHECK_EXCLUDES(mutex_);
  // Window's thread. Forgets every update queued so far, of any generation
  // (the check that queued them was replaced).
  void DropPending() ARTICLECHECK_EXCLUDES(mutex_);
  // Window's thread. Runs every update queued so far, oldest first.
  void RunPending() ARTICLECHECK_EXCLUDES(mutex_);
  // Window's thread. Drops the queued updates; from now on nothing is queued
  // and `wake` is not called again.
  void Close() ARTICLECHECK_EXCLUDES(mutex_);

 private:
  struct Entry {
    Update update;
    int generation;  // the list generation it belongs to; -1 any
  };
  void QueueLocked(Update update, int generation) ARTICLECHECK_REQUIRES(mutex_);

  const std::function<void()> wake_;
  Mutex mutex_;
  std::vector<Entry> pending_ ARTICLECHECK_GUARDED_BY(mutex_);  // oldest first
  // wake_ was called and RunPending has not started since.
  bool wake_sent_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  bool closed_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  int next_row_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;    // rows handed out in the current generation
  int generation_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;  // raised by NewGeneration
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_VIEW_UPDATES_H_

// ViewUpdates: the hand-over of a check's view calls from its threads to the
// window's thread. The check's threads queue updates here; the window's
// thread runs them in the order they were queued, and nothing is queued or
// run once the window has begun to close.
//
// The result list is counted in generations: emptying it starts a new one,
// and an update queued for a row of an earlier generation is dropped, so a
// late thread of an earlier check never writes into the rows of a newer one.
//
// Thread rules are given per function; the object itself is used from the
// window's thread and any number of others at once.
#ifndef ARTICLECHECK_APP_SHARED_VIEW_UPDATES_H_
#define ARTICLECHECK_APP_SHARED_VIEW_UPDATES_H_

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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
  void Post(Update update);
  // Any thread. Hands out the next row number of the list's current
  // generation (0 after each emptying) and queues `append`, which adds that
  // row; the numbers and the appends keep one order, so row n exists before
  // any update for row n runs.
  int AddRow(Update append);
  // Any thread. Queues `update` for a row: it runs only while the list is in
  // the generation of the calling thread's last AddRow (the current one for
  // a thread that never added a row).
  void PostForRow(Update update);

  // Window's thread. The list was emptied: row numbers restart at 0 and the
  // queued updates for rows of earlier generations are dropped.
  void NewGeneration();
  // Window's thread. Runs every update queued so far, oldest first.
  void RunPending();
  // Window's thread. Drops the queued updates; from now on nothing is queued
  // and `wake` is not called again.
  void Close();

 private:
  struct Entry {
    Update update;
    int generation;  // the list generation it belongs to; -1 any
  };
  void QueueLocked(Update update, int generation);

  const std::function<void()> wake_;
  std::mutex mutex_;
  std::vector<Entry> pending_;  // oldest first
  bool wake_sent_ = false;      // wake_ was called and RunPending has not started since
  bool closed_ = false;
  int next_row_ = 0;    // rows handed out in the current generation
  int generation_ = 0;  // raised by NewGeneration
  // The generation of each thread's last AddRow.
  std::map<std::thread::id, int> row_generation_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_VIEW_UPDATES_H_

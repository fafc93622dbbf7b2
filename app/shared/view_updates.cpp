#include "app/shared/view_updates.h"

#include <utility>

namespace articlecheck {

ViewUpdates::ViewUpdates(std::function<void()> wake) : wake_(std::move(wake)) {}

void ViewUpdates::QueueLocked(Update update, int generation) {
  if (closed_) return;
  pending_.push_back({std::move(update), generation});
  if (wake_sent_) return;
  wake_sent_ = true;
  wake_();
}

void ViewUpdates::Post(Update update) {
  MutexLock lock(mutex_);
  QueueLocked(std::move(update), -1);
}

int ViewUpdates::AddRow(Update append) {
  // Number and append are taken in one stretch under the lock, so the
  // appends run in the order of the numbers handed out.
  MutexLock lock(mutex_);
  const int row = next_row_++;
  QueueLocked(std::move(append), generation_);
  return row;
}

void ViewUpdates::NewGeneration() {
  MutexLock lock(mutex_);
  ++generation_;
  next_row_ = 0;
}

void ViewUpdates::DropPending() {
  MutexLock lock(mutex_);
  pending_.clear();
}

void ViewUpdates::RunPending() {
  std::vector<Entry> entries;
  int generation = 0;
  {
    MutexLock lock(mutex_);
    entries.swap(pending_);
    wake_sent_ = false;
    generation = generation_;
  }
  // Run outside the lock: an update may take as long as the window needs
  // without holding up the threads that queue the next ones.
  for (const Entry& entry : entries) {
    if (entry.generation < 0 || entry.generation == generation) entry.update();
  }
}

void ViewUpdates::Close() {
  MutexLock lock(mutex_);
  closed_ = true;
  pending_.clear();
}

}  // namespace articlecheck

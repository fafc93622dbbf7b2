/*
 * Keeps a fixed array of atomic handles whose first `size_` slots are filled. Append writes the
 * next slot and then publishes the larger size with a release store. Snapshot reads the size with
 * an acquire load and copies only the slots below it.
 */
#include "check/worker_handle_list.h"

namespace articlecheck {

WorkerHandleList::WorkerHandleList(std::size_t capacity)
    : capacity_(capacity), slots_(std::make_unique<std::atomic<ThreadHandle>[]>(capacity)) {}

bool WorkerHandleList::Append(ThreadHandle handle) {
  std::size_t size = size_.load(std::memory_order_relaxed);
  // A full list refuses the handle instead of growing, so `slots_` is never reallocated while a
  // reader copies from it.
  if (size >= capacity_) return false;
  slots_[size].store(handle, std::memory_order_relaxed);
  // Publishes the slot: a reader that sees the new size sees its handle.
  size_.store(size + 1, std::memory_order_release);
  return true;
}

std::vector<ThreadHandle> WorkerHandleList::Snapshot() const {
  std::size_t size = size_.load(std::memory_order_acquire);
  std::vector<ThreadHandle> handles;
  handles.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    handles.push_back(slots_[i].load(std::memory_order_relaxed));
  }
  return handles;
}

}  // namespace articlecheck

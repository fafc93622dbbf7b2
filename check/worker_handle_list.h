// WorkerHandleList: the handles of the workers of one check, appended by the
// dispatcher and read by the stop sequence on another thread. The capacity is
// fixed when the check starts, so appending never moves what a reader reads.
#ifndef ARTICLECHECK_CHECK_WORKER_HANDLE_LIST_H_
#define ARTICLECHECK_CHECK_WORKER_HANDLE_LIST_H_

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "threads/thread_kit.h"

namespace articlecheck {

class WorkerHandleList {
 public:
  explicit WorkerHandleList(std::size_t capacity);

  // Appends a handle (0 too). One appending thread at a time. False, with
  // nothing appended, when the list is full.
  bool Append(ThreadHandle handle);
  // The handles appended so far, in order. Any thread.
  std::vector<ThreadHandle> Snapshot() const;

 private:
  std::size_t capacity_;
  std::unique_ptr<std::atomic<ThreadHandle>[]> slots_;
  std::atomic<std::size_t> size_{0};
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_WORKER_HANDLE_LIST_H_

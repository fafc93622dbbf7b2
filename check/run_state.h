// RunState: the process-wide record shared by the controller (on the
// user-interface thread), the dispatchers and the workers. What belongs to one
// check (its sentences, counters and worker handles) lives in that check's
// CheckRun; `current` names the check the controller started last. The places
// for workers and the spacing of their starts belong to the process.
#ifndef ARTICLECHECK_CHECK_RUN_STATE_H_
#define ARTICLECHECK_CHECK_RUN_STATE_H_

#include <map>
#include <memory>
#include <vector>

#include "check/check_run.h"
#include "check/worker_places.h"
#include "data/text.h"
#include "threads/thread_annotations.h"
#include "threads/thread_kit.h"

namespace articlecheck {

struct RunState {
  RunState() = default;
  // Stops and joins every thread before the lock and the map go.
  ~RunState() {
    kit.StopAll();
    kit.JoinAll();
  }
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The one lock. Dispatchers and workers only; the user-interface thread
  // never enters it.
  KitLock RunLock;

  // The current check's dispatcher (0 = none) and the check itself. Written
  // and read on the user-interface thread only.
  ThreadHandle DispatcherHandle = kNoThread;
  std::shared_ptr<CheckRun> current;

  // Handles of earlier checks' threads that were still running when a new
  // check started; closed once they have ended. User-interface thread only.
  std::vector<ThreadHandle> earlier_handles;

  // RunningCount and the time of the last worker start, across checks: a
  // dispatcher takes a place under RunLock, a worker gives it back at its end.
  WorkerPlaces places;

  // Every address listed since the process started (value 66, unused). Never
  // emptied.
  std::map<Text, int> ReportedUrls GUARDED_BY(RunLock);

  // Declared last so that it is destroyed first: its threads use the members
  // above.
  ThreadKit kit;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_RUN_STATE_H_

// RunState: the process-wide record shared by the controller (on the
// user-interface thread), the dispatchers and the workers. What belongs to one
// check (its sentences, counters and worker handles) lives in that check's
// CheckRun; `current` names the check the controller started last. The places
// for workers and the spacing of their starts belong to the process.
#ifndef ARTICLECHECK_CHECK_RUN_STATE_H_
#define ARTICLECHECK_CHECK_RUN_STATE_H_

#include <memory>
#include <set>
#include <vector>

#include "check/worker_places.h"
#include "data/text.h"
#include "threads/thread_annotations.h"
#include "threads/thread_kit.h"

namespace articlecheck {

class CheckRun;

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
  // never enters it. What it guards is marked ARTICLECHECK_GUARDED_BY it
  // (here and in CheckRun), and the thread-safety analysis checks every use;
  // callers name it `run.state().RunLock`, the form the marks use.
  KitLock RunLock;

  // The current check's dispatcher (0 = none) and the check itself. Written
  // and read on the user-interface thread only.
  ThreadHandle DispatcherHandle = kNoThread;
  std::shared_ptr<CheckRun> current;

  // Handles of earlier checks' threads that were still running when a new
  // check started; closed once they have ended. User-interface thread only.
  std::vector<ThreadHandle> earlier_handles;

  // RunningCount and the time of the last worker start, across checks: a
  // dispatcher takes a place, a worker gives it back at its end.
  WorkerPlaces places;

  // Every address listed since the process started. Never emptied.
  std::set<Text> ReportedUrls ARTICLECHECK_GUARDED_BY(RunLock);

  // Declared last so that it is destroyed first: its threads use the members
  // above.
  ThreadKit kit;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_RUN_STATE_H_

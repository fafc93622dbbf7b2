#include "engine/dispatcher.h"

#include "data/number.h"
#include "data/translation.h"
#include "engine/run_state.h"
#include "engine/segmentation.h"
#include "engine/thread_kit.h"
#include "engine/wait.h"
#include "engine/worker.h"

namespace articlecheck {

int MatchThreshold(int sentence_count) {
  return static_cast<int>(TruncToInt(sentence_count * 7.0 / 10.0));
}

namespace {

// Ends the dispatcher's part in the check however the routine is left.
struct DispatcherExit {
  CheckRun& run;
  ~DispatcherExit() { run.ThreadEnded(); }
};

}  // namespace

void Dispatcher(const std::shared_ptr<CheckRun>& run) {
  DispatcherExit exit{*run};
  RunState& state = run->state();

  run->SetSentences(SegmentText(run->text()));
  run->OpenMemory();
  const int sentence_count = static_cast<int>(run->sentences().size());
  run->FoundFlag.store(0);
  run->SentenceCount.store(sentence_count);
  run->MatchThreshold.store(MatchThreshold(sentence_count));
  run->StartedCount.store(0);
  run->NotifyProgress();

  while (run->StartedCount.load() < sentence_count) {
    if (run->FoundFlag.load() != 0) break;
    // The search service asked for a verification: every further search
    // would only prolong the block.
    if (run->verification_required()) break;
    const bool place_free = run->RunningCount.load() < kMaxRunningWorkers;
    if (place_free) {
      int sentence_number;
      {
        LockHolder hold(state.RunLock);
        run->RunningCount.fetch_add(1);
        sentence_number = run->StartedCount.fetch_add(1) + 1;
      }
      run->ThreadStarting();
      ThreadHandle handle = kNoThread;
      // The workers are linked to this thread's stop, so stopping the
      // dispatcher also reaches a worker it started after the stop sequence
      // read the handle list.
      bool started = state.kit.StartThread([run](int number) { Worker(run, number); },
                                           sentence_number, &handle, true, CurrentStopToken());
      if (!started) {
        // The place is given back and the sentence stays unsearched.
        run->ThreadEnded();
        run->CountSearch({FailureCause::kOther, _("no thread could be started for the search")});
        LockHolder hold(state.RunLock);
        run->RunningCount.fetch_sub(1);
      }
      run->WorkerHandles.Append(handle);
      run->NotifyProgress();
      PumpPendingInput();
    }
    if (place_free) {
      // A full interval after every start, measured from the end of its
      // pass: two starts are never closer than kStartIntervalMs, even when a
      // pass was held up (a slow thread start, a busy machine).
      Delay(kStartIntervalMs);
    } else {
      // Every place is taken, and the last start lies an interval back at
      // least: the next start comes as soon as a worker gives its place
      // back, at the latest one interval from now.
      run->WaitForPlace(kMaxRunningWorkers, std::chrono::steady_clock::now() +
                                                std::chrono::milliseconds(kStartIntervalMs));
    }
    PumpPendingInput();
  }
}

}  // namespace articlecheck

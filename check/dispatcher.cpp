#include "check/dispatcher.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <vector>

#include "check/run_state.h"
#include "check/search_requests.h"
#include "check/segmentation.h"
#include "check/sentence_order.h"
#include "check/worker.h"
#include "data/number.h"
#include "data/translation.h"
#include "threads/thread_kit.h"
#include "threads/wait.h"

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

// Cuts the text into the check's sentences and sets the check's figures up;
// returns how many sentences there are.
int SetUpSentences(CheckRun& run) {
  int too_short = 0;
  TextList sentences = SegmentText(run.text(), &too_short);
  run.SetSentences(std::move(sentences), too_short);
  run.OpenMemory();
  const int sentence_count = static_cast<int>(run.sentences().size());
  run.FoundFlag.store(0);
  run.SentenceCount.store(sentence_count);
  run.MatchThreshold.store(MatchThreshold(sentence_count));
  run.StartedCount.store(0);
  run.NotifyProgress();
  return sentence_count;
}

// Starts the worker of `sentence_number` on the place just taken. A start
// that fails gives the place back and leaves the sentence unsearched.
void StartWorker(const std::shared_ptr<CheckRun>& run, int sentence_number) {
  RunState& state = run->state();
  run->ThreadStarting();
  ThreadHandle handle = kNoThread;
  // The workers are linked to this thread's stop, so stopping the
  // dispatcher also reaches a worker it started after the stop sequence
  // read the handle list.
  bool started = false;
  try {
    started = state.kit.StartThread([run](int number) { Worker(run, number); }, sentence_number,
                                    &handle, true, CurrentStopToken());
  } catch (const std::bad_alloc&) {
    run->Halt(FailureCause::kOutOfMemory);  // no thread: a failed start
  }
  if (!started) {
    run->ThreadEnded();
    state.places.GiveBack();
    if (!run->halted()) {
      run->CountSearch({FailureCause::kOther, _("no thread could be started for the search")});
    }
  }
  run->WorkerHandles.Append(handle);
  run->NotifyProgress();
}

// Marks the sentences a spent budget leaves, from `started` on in `order`,
// as skipped by the budget.
void SkipTheRest(CheckRun& run, const std::vector<int>& order, int started, int sentence_count) {
  std::vector<int> skipped;
  skipped.reserve(static_cast<std::size_t>(sentence_count - started));
  for (int position = started; position < sentence_count; ++position) {
    skipped.push_back(order[position] + 1);
  }
  run.SkipByBudget(skipped);
  run.NotifyProgress();
}

// The dispatcher's work: cuts the text and starts one worker per sentence.
void HandOutSentences(const std::shared_ptr<CheckRun>& run) {
  RunState& state = run->state();
  const int sentence_count = SetUpSentences(*run);

  // Built here, before the first worker, so that the first search leaves
  // when it starts and not after the process's trust store was built.
  if (sentence_count > 0) PrepareRequests(run->settings());
  const int interval_ms = std::max(run->settings().search_interval_ms, kStartIntervalMs);
  // With a budget the most telling sentences go first; without one, the
  // text's order.
  const int budget = run->settings().search_budget;
  const std::vector<int> order =
      budget > 0 ? BudgetSearchOrder(run->sentences()) : std::vector<int>{};

  while (run->StartedCount.load() < sentence_count) {
    if (run->FoundFlag.load() != 0) break;
    // A search answered from the memory of earlier checks sends nothing, so
    // it costs no part of the budget.
    if (budget > 0 && run->StartedCount.load() - run->Snapshot().searches_remembered >= budget) {
      SkipTheRest(*run, order, run->StartedCount.load(), sentence_count);
      break;
    }
    // The check stopped searching (a verification answer, the network, or
    // memory): every further search would only prolong the block, or fail
    // the same way.
    if (run->halted()) break;
    std::chrono::milliseconds wait;
    int sentence_number = 0;
    const std::uint64_t given_back = state.places.GivenBackCount();
    {
      LockHolder hold(state.RunLock);
      wait = state.places.TryTake(WorkerPlaces::Clock::now(), interval_ms);
      if (wait.count() == 0) {
        const int position = run->StartedCount.fetch_add(1);
        sentence_number = (budget > 0 ? order[position] : position) + 1;
      }
    }
    if (wait.count() > 0) {
      // Every place is taken, possibly by a stopped check's workers that are
      // still winding down, or the last start (maybe of another check) was
      // too recent. A place given back meanwhile ends the wait at once.
      state.places.WaitForPlace(given_back, WorkerPlaces::Clock::now() + wait);
      PumpPendingInput();
      continue;
    }
    StartWorker(run, sentence_number);
    PumpPendingInput();
    // A full interval after every start, measured from its end: two starts
    // are never closer than the interval, even when a pass was held up
    // (a slow thread start, a busy machine) and ran into the next slot.
    Delay(interval_ms);
    PumpPendingInput();
  }
}

}  // namespace

void Dispatcher(const std::shared_ptr<CheckRun>& run) {
  DispatcherExit exit{*run};
  try {
    HandOutSentences(run);
  } catch (const std::bad_alloc&) {
    // Before `exit` gives the verdict: the check ends inconclusive, and the
    // workers already started end as their searches stop.
    run->Halt(FailureCause::kOutOfMemory);
  }
}

}  // namespace articlecheck

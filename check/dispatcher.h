// The dispatcher: the thread routine that runs one check. It cuts the text
// into sentences, prepares what the first request of the process would
// otherwise build on its way out, sets the check's counters and starts one
// worker per sentence in sentence order, each in a place of the process's
// WorkerPlaces (never more than kMaxRunningWorkers running at once, across
// checks, and never two starts closer than the settings' search_interval_ms,
// at least kStartIntervalMs), with a Delay of that interval after every start; while every place is
// taken it waits for a worker to give its place back (at most one interval at a time), so a free
// place is taken at once. With a search budget (Settings::search_budget above 0) it hands the
// sentences out in BudgetSearchOrder and at most the budget of them, a sentence answered from the
// memory of earlier checks not counted; the ones left are recorded as skipped by the budget. It
// leaves when every sentence was handed out, the budget was spent or an article was found, without
// waiting for its workers.
#ifndef ARTICLECHECK_CHECK_DISPATCHER_H_
#define ARTICLECHECK_CHECK_DISPATCHER_H_

#include <memory>

#include "check/check_run.h"
#include "check/worker_places.h"

namespace articlecheck {

// floor(sentence_count x 7 / 10), computed in double precision and truncated
// toward zero: 1 -> 0, 2 -> 1, 10 -> 7.
int MatchThreshold(int sentence_count);

// Runs the check on the calling thread (a kit thread started for it). A worker
// that cannot be started gives back its place, is counted as a failed search
// and is not retried; its handle 0 is listed all the same.
void Dispatcher(const std::shared_ptr<CheckRun>& run);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_DISPATCHER_H_

// The worker: the thread routine that searches one sentence and compares the
// article pages found for it with every sentence of the text. The first
// article holding at least the check's match threshold of sentences, and not
// listed before in this process, is listed (CheckEvents::OnArticleListed)
// and ends the check.
#ifndef ARTICLECHECK_CHECK_WORKER_H_
#define ARTICLECHECK_CHECK_WORKER_H_

#include <memory>

#include "check/check_run.h"
#include "data/text.h"

namespace articlecheck {

// Runs the worker for 1-based `sentence_number` on the calling thread (a kit
// thread started by the dispatcher). A number outside the check's sentences
// searches the empty text and compares nothing.
void Worker(const std::shared_ptr<CheckRun>& run, int sentence_number);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_WORKER_H_

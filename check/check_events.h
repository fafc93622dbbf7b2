// CheckEvents: what a check tells the one who watches it, as it happens. The
// window's session and the command-line tool's terminal view implement it;
// it says what happened, never how to show it.
//
// Threads: ReadText, OnCheckRefused and OnCheckStarted come on the thread
// that drives the CheckController (the window's thread), inside StartCheck;
// every other event comes on the thread of the dispatcher or worker where it
// happened, in the order it happened there, some of them while that thread
// holds the run lock. So an implementation accepts calls from any thread at
// once, keeps the order of one thread's calls, and never waits for a thread
// that may be waiting for the run lock (the window's thread never takes it).
// Nothing of a check that a newer one replaced, and nothing once the
// controller is gone, arrives (check/view_gate.h).
#ifndef ARTICLECHECK_CHECK_CHECK_EVENTS_H_
#define ARTICLECHECK_CHECK_CHECK_EVENTS_H_

#include "check/check_ledger.h"
#include "check/check_outcome.h"
#include "data/text.h"
#include "web/failure_cause.h"

namespace articlecheck {

// Why a press of Check started no check although there was text.
enum class CheckRefusal {
  kCaFileUnreadable,  // the settings name a CA file that cannot be read
};

class CheckEvents {
 public:
  virtual ~CheckEvents() = default;

  // The whole text to check, in GBK: the one thing a check asks of its
  // watcher. Read once by StartCheck.
  virtual Text ReadText() = 0;

  // The text was not empty but no check starts, for `reason`.
  virtual void OnCheckRefused(CheckRefusal reason) {}
  // A check starts: told before its dispatcher exists, so it comes before
  // anything of that check's threads.
  virtual void OnCheckStarted() {}

  // A worker begins the search of sentence `number` (1-based). Told under
  // the run lock, and only while no article of the check has been listed:
  // a worker that waited for the lock while another one listed an article
  // tells nothing.
  virtual void OnSentenceSearching(int number) {}
  // The search of sentence `number` ended: answered, taken from the memory
  // of earlier checks, or failed with `cause` (kNone otherwise), as the
  // check's ledger records it. A search cut short because the check stops
  // searching (the search service's verification answer among them) is not
  // told.
  virtual void OnSentenceSearched(int number, SearchState how, FailureCause cause) {}
  // An article page was compared with the check's sentences (downloaded or
  // taken from the memory of earlier checks), or its download failed: the
  // page's address and title, how it came and every sentence it holds. Told
  // once per comparison; a page one worker compared and others judged from
  // its outcome is told once.
  virtual void OnArticleCompared(const LedgerArticle& article) {}
  // An article reached the threshold and is listed: its address was not
  // listed before in this process. Told under the run lock, in the report
  // step.
  virtual void OnArticleListed(const ReportedArticle& article) {}

  // A figure of the check changed; `progress` holds all of them.
  virtual void OnProgress(const CheckProgress& progress) {}
  // Told once, when the dispatcher and every worker of the check have ended:
  // its verdict, figures and ledger. Never for a check that a newer one
  // replaced.
  virtual void OnCheckFinished(const CheckOutcome& outcome) {}
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_EVENTS_H_

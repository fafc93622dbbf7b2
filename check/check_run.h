// CheckRun: everything one check owns, shared by its dispatcher, its workers
// and the controller that started it. A new check gets a new CheckRun, so the
// threads of an earlier check never read what a later one released; the
// process-wide parts (the lock, the reported addresses) live in RunState.
#ifndef ARTICLECHECK_CHECK_CHECK_RUN_H_
#define ARTICLECHECK_CHECK_CHECK_RUN_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "check/article_ledger.h"
#include "check/check_bounds.h"
#include "check/check_events.h"
#include "check/check_memory.h"
#include "check/check_outcome.h"
#include "check/ledger_recorder.h"
#include "check/network_stop.h"
#include "check/run_state.h"
#include "check/search_requests.h"
#include "check/sentence_matcher.h"
#include "check/view_gate.h"
#include "check/worker_handle_list.h"
#include "data/text.h"
#include "settings/settings.h"
#include "threads/mutex.h"
#include "threads/thread_annotations.h"

namespace articlecheck {

class CheckRun {
 public:
  // `state` and `view_gate` are not owned and must outlive every thread of the
  // check. `text` is the whole text to check (GBK). Every request of the
  // check goes through `fetch`. `memory` says whether and where the check
  // uses the memory of earlier checks.
  CheckRun(RunState* state, ViewGate* view_gate, CheckEvents* view, Settings settings, Text text,
           FetchFunction fetch = NetworkFetch, MemoryChoice memory = {});
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  RunState& state() { return *state_; }
  const Settings& settings() const { return settings_; }
  const Text& text() const { return text_; }
  const FetchFunction& fetch() const { return fetch_; }

  // Sentences: stored once by the dispatcher before any worker starts and
  // never changed afterwards. sentences() is for the dispatcher and its
  // workers; SentencesSnapshot() for any thread (empty until stored).
  // `too_short`: the pieces of the text too short to be sentences.
  void SetSentences(TextList sentences, int too_short = 0);
  const TextList& sentences() const { return sentences_; }
  // Built from the sentences when they are stored and read-only afterwards:
  // the workers compare a page with all of them in one pass.
  const SentenceMatcher& sentence_matcher() const { return *sentence_matcher_; }
  TextList SentencesSnapshot() const;

  // The memory of earlier checks: opened by the dispatcher once the
  // sentences are stored (OpenMemory), before any worker starts, and used by
  // the workers afterwards (CheckMemory serializes its own calls). Until
  // then a memory that is off.
  void OpenMemory();
  CheckMemory& memory() { return *memory_; }
  // The pages met in this check.
  ArticleLedger& ledger() ARTICLECHECK_REQUIRES(state().RunLock) { return ledger_; }

  // The run's shared state: atomics, read without the lock. The dispatcher
  // raises StartedCount in its pass, which holds RunLock; a worker sets
  // FoundFlag in its report step, which holds RunLock for the whole step.
  // The places of the workers (RunningCount) are the process's, in
  // RunState.
  std::atomic<int> FoundFlag{0};
  std::atomic<int> SentenceCount{0};
  std::atomic<int> MatchThreshold{0};
  std::atomic<int> StartedCount{0};
  WorkerHandleList WorkerHandles;

  // The check's own figures; any thread. A search or an article download
  // counts once, as done (kNone) or failed with its cause; `error.message` is
  // kept for the first failure of each cause, `error.host` for the hosts of
  // each cause (FailureHosts).
  void CountSearch(const RequestError& error);
  void CountArticle(const RequestError& error);
  void CountReported() { counters_.reported.fetch_add(1); }
  void CountAlreadyListed() { counters_.already_listed.fetch_add(1); }
  // A search answered from the memory (counted as answered too).
  void CountRememberedSearch() {
    counters_.searched.fetch_add(1);
    counters_.searches_remembered.fetch_add(1);
  }
  void CountRememberedArticle() { counters_.articles_remembered.fetch_add(1); }
  void CountSharedArticle() { counters_.articles_shared.fetch_add(1); }
  // +1 per request sent (RequestContext::requests).
  std::atomic<int>* request_counter() { return &counters_.requests; }
  // The evidence of the check as its workers find it; any thread. Begun by
  // SetSentences.
  LedgerRecorder& ledger_recorder() { return ledger_recorder_; }
  // Records how the search of sentence `number` ended in the ledger and
  // tells the view (OnSentenceSearched). Any thread.
  void RecordSearch(int number, SearchState state, FailureCause cause = FailureCause::kNone);
  // Records one comparison of the page at `url` in the ledger (see
  // LedgerRecorder::RecordArticle) and tells the view (OnArticleCompared).
  // Any thread.
  void RecordArticle(const Text& url, Text title, DownloadState state, FailureCause cause,
                     const std::vector<char>& found, bool reached_threshold);
  // The ledger so far, with the check's start time, hosts and threshold.
  std::shared_ptr<const CheckLedger> LedgerSnapshot() const;

  // All figures at this moment, the shared state's among them.
  CheckProgress Snapshot() const;

  // The events of the check's threads (searches, comparisons, listed
  // articles, figures, the final verdict) reach the view only while the
  // controller lives and this check has not been retired.
  template <typename Fn>
  void CallView(Fn&& fn) {
    run_gate_.Call([&](CheckEvents&) { view_gate_->Call(std::forward<Fn>(fn)); });
  }
  void NotifyProgress();

  // Thread accounting: the dispatcher counts itself before it starts and each
  // worker before its start; every one of them calls ThreadEnded last thing,
  // also when stopped. The call that ends the last one reports the outcome.
  void ThreadStarting() { live_threads_.fetch_add(1); }
  void ThreadEnded();

  // The stop sequence ended this check (reported as kStopped).
  void MarkStopped() { stopped_.store(true); }
  bool stopped() const { return stopped_.load(); }
  // Stops the check's searching for `cause`: the search service's
  // verification answer (kVerificationRequired), the network cause of the
  // check's first searches (NoteSearchEnd), or kOutOfMemory. No further
  // worker starts, no further search request is made, and searches under way
  // are abandoned (their transfers aborted through search_stop(); they stay
  // uncounted, as never searched). Downloads under way finish. The first
  // cause stays. Allocates nothing. Any thread.
  void Halt(FailureCause cause);
  bool halted() const { return halted_.load(); }
  // The cause given to the first Halt; kNone while not halted.
  FailureCause halt_cause() const { return halt_cause_.load(); }
  // Stopped by Halt; for the transfers of the check's searches.
  std::stop_token search_stop() const { return search_stop_.get_token(); }
  // A search that sent a request ended with `cause` (kNone when answered):
  // halts the check when it completes the rule of check/network_stop.h.
  // Any thread.
  void NoteSearchEnd(FailureCause cause);

  // Takes one of the check's article downloads (kMaxDownloadsPerCheck);
  // false once they are all taken. Any thread.
  bool TakeDownload() { return downloads_taken_.fetch_add(1) < kMaxDownloadsPerCheck; }
  // The article addresses the answered search of sentence `number` named
  // (from its result list or the memory); kept only in a check with a
  // search budget, whose miss chance learns the search recall from them
  // (at most the budget's lists of kMaxArticlesPerList addresses). Any
  // thread.
  void RecordResults(int number, const TextList& urls);
  // The sentences `numbers` (1-based) are not searched because the search
  // budget is spent: recorded as kSkippedByBudget and counted. The
  // dispatcher's, once, before it ends.
  void SkipByBudget(const std::vector<int>& numbers);
  // `count` article addresses were skipped because of the check's bounds.
  void CountSkipped(int count);
  // `count` article addresses of a result list were left out as the
  // writer's own (check/own_address.h). Any thread.
  void CountOwn(int count) { counters_.own_left_out.fetch_add(count); }
  // The check is being replaced: after this returns nothing of it (no
  // event) reaches the view. UI thread.
  void Retire();
  // True once every thread of the check has ended and the verdict was given.
  bool idle() const { return idle_.load(); }
  // The dispatcher could not be started: the check is over without a verdict.
  void MarkStartFailed() { idle_.store(true); }

  CheckVerdict Verdict() const;

 private:
  struct Counters {
    std::atomic<int> searched{0};
    std::atomic<int> articles_compared{0};
    std::atomic<int> requests{0};
    std::atomic<int> reported{0};
    std::atomic<int> already_listed{0};
    std::atomic<int> searches_remembered{0};
    std::atomic<int> articles_remembered{0};
    std::atomic<int> articles_shared{0};
    std::atomic<int> skipped_articles{0};
    std::atomic<int> own_left_out{0};
    std::atomic<int> too_short{0};
    std::atomic<int> skipped_by_budget{0};
    std::array<std::atomic<int>, kFailureCauseCount> search_failures{};
    std::array<std::atomic<int>, kFailureCauseCount> article_failures{};
    mutable Mutex messages_mutex;  // a leaf lock: nothing is called under it
    std::array<std::string, kFailureCauseCount> first_messages
        ARTICLECHECK_GUARDED_BY(messages_mutex);
    FailureHosts search_hosts ARTICLECHECK_GUARDED_BY(messages_mutex);
    FailureHosts article_hosts ARTICLECHECK_GUARDED_BY(messages_mutex);
  };
  // LedgerSnapshot's ledger, still to be completed by the verdict.
  std::shared_ptr<CheckLedger> BuildLedger() const;
  // `search`: the failure was a search's, else an article download's.
  void KeepMessage(const RequestError& error, bool search);

  RunState* state_;
  ViewGate* view_gate_;
  ViewGate run_gate_;  // closed by Retire
  Settings settings_;
  Text text_;
  FetchFunction fetch_;
  MemoryChoice memory_choice_;
  std::unique_ptr<CheckMemory> memory_;
  ArticleLedger ledger_ ARTICLECHECK_GUARDED_BY(state().RunLock);
  TextList sentences_;
  mutable Mutex results_mutex_;  // a leaf lock
  std::map<int, TextList> results_ ARTICLECHECK_GUARDED_BY(results_mutex_);
  std::unique_ptr<const SentenceMatcher> sentence_matcher_;
  std::atomic<bool> sentences_stored_{false};
  std::atomic<int> live_threads_{0};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> halted_{false};
  std::atomic<FailureCause> halt_cause_{FailureCause::kNone};
  std::stop_source search_stop_;
  NetworkStop network_stop_;
  std::atomic<int> downloads_taken_{0};
  std::atomic<bool> idle_{false};
  Counters counters_;
  const std::chrono::system_clock::time_point started_ = std::chrono::system_clock::now();
  LedgerRecorder ledger_recorder_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_RUN_H_

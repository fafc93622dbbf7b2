// LedgerRecorder: collects a check's ledger (check/check_ledger.h) while its
// workers run. Every call takes the recorder's own small lock once, never the
// run lock: a search costs one short stretch, an article one, however many
// sentences it holds.
#ifndef ARTICLECHECK_CHECK_LEDGER_RECORDER_H_
#define ARTICLECHECK_CHECK_LEDGER_RECORDER_H_

#include <map>
#include <vector>

#include "check/check_ledger.h"
#include "data/text.h"
#include "threads/mutex.h"
#include "web/failure_cause.h"

namespace articlecheck {

class LedgerRecorder {
 public:
  // Makes room for the sentences 1..sentence_count, all kNotSearched.
  // Called before any worker of the check starts.
  void Begin(int sentence_count);

  // How the search of sentence `number` ended; numbers outside
  // 1..sentence_count are ignored. Any thread.
  void RecordSearch(int number, SearchState state, FailureCause cause = FailureCause::kNone);

  // One comparison of the page at `url`. `found` is what
  // SentenceMatcher::FindSentences left: found[i] != 0 when sentence i + 1
  // occurs in the page. A kFailed download keeps no sentence and never
  // reaches the threshold, whatever `found` and `reached_threshold` say. A
  // second comparison of the same address keeps the first one, unless only
  // the second one has a page. Returns this comparison as it was recorded
  // (whichever entry the ledger keeps). Any thread.
  LedgerArticle RecordArticle(const Text& url, Text title, DownloadState state, FailureCause cause,
                              const std::vector<char>& found, bool reached_threshold);

  // `count` more article addresses skipped because of the check's bounds.
  // Any thread.
  void RecordSkipped(int count);

  // The title recorded for `url`; "" when none was (yet). Any thread.
  Text TitleOf(const Text& url) const;

  // The sentences' search states, the articles in the order they were first
  // recorded and, derived from them, each sentence's found_in. `sentences`
  // are the check's sentences (their texts and count); the header fields of
  // the result (started, hosts, threshold) are left for the caller. Any
  // thread; a call while workers still run gives what was recorded so far.
  CheckLedger Build(const TextList& sentences) const;

 private:
  // A leaf lock: nothing is called while it is held.
  mutable Mutex mutex_;
  std::vector<SearchState> search_ ARTICLECHECK_GUARDED_BY(mutex_);   // by sentence number - 1
  std::vector<FailureCause> causes_ ARTICLECHECK_GUARDED_BY(mutex_);  // by sentence number - 1
  std::vector<LedgerArticle> articles_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::map<Text, size_t> article_index_
      ARTICLECHECK_GUARDED_BY(mutex_);  // url -> index in articles_
  int skipped_ ARTICLECHECK_GUARDED_BY(mutex_) = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_LEDGER_RECORDER_H_

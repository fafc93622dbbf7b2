// ArticleLedger: the article pages of one check, so that each address is
// downloaded at most once with success per check however many result lists
// name it. A page's outcome is which of the check's sentences it holds.
//
// An address is absent (never met), in flight (one worker downloads it now),
// compared (its outcome is known) or failed (the last attempt failed; it is
// not remembered as compared, so the next worker to meet it tries again).
// Attempts are numbered per address from 1, so that a worker waiting for one
// attempt can tell its end from a later attempt.
//
// Not thread-safe by itself: CheckRun::ledger() hands it out only to a
// caller holding RunLock, which the thread-safety analysis checks.
#ifndef ARTICLECHECK_CHECK_ARTICLE_LEDGER_H_
#define ARTICLECHECK_CHECK_ARTICLE_LEDGER_H_

#include <map>
#include <vector>

#include "data/text.h"

namespace articlecheck {

// found[j] != 0 when the page holds sentence j + 1 of the check.
using SentenceHits = std::vector<char>;

class ArticleLedger {
 public:
  enum class State {
    kDownload,  // the caller now holds the address in flight: it must
                // download it and call Settle or Fail
    kInFlight,  // another worker downloads it: *attempt names that attempt
    kCompared,  // *hits holds the outcome
    kFailed,    // (Await only) the awaited attempt failed; *hits is emptied:
                // a failed download holds no sentence
  };

  // For a worker meeting `url`: kCompared, kInFlight or kDownload (the last
  // also when the previous attempt failed).
  State Meet(const Text& url, SentenceHits* hits, int* attempt);
  // For a worker that met `url` in flight at `*attempt`: kCompared, kFailed
  // when that attempt failed and none is under way, or kInFlight while that
  // attempt or a later one is under way (*attempt then names the one to
  // wait for). Never kDownload: a waiter makes no request of its own.
  State Await(const Text& url, SentenceHits* hits, int* attempt) const;

  // The download in flight succeeded: its outcome is the page's outcome.
  void Settle(const Text& url, SentenceHits hits);
  // The download in flight failed. Whatever the failed answer held (an error
  // page may hold the whole text) is never compared: the workers waiting for
  // this attempt learn only that it failed.
  void Fail(const Text& url);

 private:
  struct Entry {
    State state = State::kInFlight;
    int attempt = 0;
    SentenceHits hits;
  };
  std::map<Text, Entry> entries_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_ARTICLE_LEDGER_H_

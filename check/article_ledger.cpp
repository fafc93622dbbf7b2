/*
 * Tracks each article address of one check in a map from address to state, attempt number and
 * sentence hits. A worker calls Meet when a result names an address: it gets a known outcome, the
 * number of another worker's attempt to wait for, or the job of downloading it. Only a worker that
 * got kDownload calls Settle or Fail to end that attempt. Workers told kInFlight poll Await until
 * that attempt ends.
 */
#include "check/article_ledger.h"

namespace articlecheck {

ArticleLedger::State ArticleLedger::Meet(const Text& url, SentenceHits* hits, int* attempt) {
  Entry& entry = entries_[url];
  switch (entry.state) {
    case State::kCompared:
      *hits = entry.hits;
      return State::kCompared;
    case State::kInFlight:
      // operator[] default-constructs an entry as kInFlight with attempt 0, while a real attempt
      // is numbered from 1, so 0 marks an address met for the first time.
      if (entry.attempt > 0) {
        *attempt = entry.attempt;
        return State::kInFlight;
      }
      break;  // just made by operator[]: never met before
    case State::kFailed:
    case State::kDownload:
      break;
  }
  // After a failed attempt 1 this claims attempt 2, so a waiter still holding 1 can tell the old
  // attempt from the new one.
  entry.state = State::kInFlight;
  entry.hits.clear();
  *attempt = ++entry.attempt;
  return State::kDownload;
}

ArticleLedger::State ArticleLedger::Await(const Text& url, SentenceHits* hits, int* attempt) const {
  auto found = entries_.find(url);
  if (found == entries_.end()) return State::kFailed;  // cannot happen: it was met
  const Entry& entry = found->second;
  if (entry.state == State::kCompared) {
    *hits = entry.hits;
    return State::kCompared;
  }
  // The number returned may be higher than the caller's if its attempt failed and another worker
  // has claimed a retry since.
  if (entry.state == State::kInFlight) {
    *attempt = entry.attempt;
    return State::kInFlight;
  }
  // Failed: nothing to compare, whichever attempt failed last.
  hits->clear();
  *attempt = entry.attempt;
  return State::kFailed;
}

void ArticleLedger::Settle(const Text& url, SentenceHits hits) {
  Entry& entry = entries_[url];
  entry.state = State::kCompared;
  entry.hits = std::move(hits);
}

void ArticleLedger::Fail(const Text& url) {
  Entry& entry = entries_[url];
  entry.state = State::kFailed;
  entry.hits.clear();
}

}  // namespace articlecheck

/*
 * Gives each search and download state a fixed name and derives the ledger's figures from its
 * sentences and articles. Each count scans the vectors afresh, so it reflects the ledger as it
 * stands when called.
 */
#include "check/check_ledger.h"

#include <algorithm>

namespace articlecheck {

std::string_view SearchStateName(SearchState state) {
  switch (state) {
    case SearchState::kNotSearched:
      return "not_searched";
    case SearchState::kAnswered:
      return "answered";
    case SearchState::kFailed:
      return "failed";
    case SearchState::kMemory:
      return "memory";
    case SearchState::kSkippedByBudget:
      return "skipped_by_budget";
  }
  // Reached only for a value outside the listed enumerators, which then reads as never searched.
  return "not_searched";
}

std::string_view DownloadStateName(DownloadState state) {
  switch (state) {
    case DownloadState::kOk:
      return "ok";
    case DownloadState::kFailed:
      return "failed";
    case DownloadState::kMemory:
      return "memory";
  }
  return "failed";
}

// With 3 matched sentences out of 12 this gives 0.25; the empty check keeps a text without
// sentences from dividing by zero.
double CheckLedger::Similarity(const LedgerArticle& article) const {
  if (sentences.empty()) return 0.0;
  return static_cast<double>(article.matched_sentences.size()) /
         static_cast<double>(sentences.size());
}

// A sentence counts once, however many articles hold it.
int CheckLedger::FoundSentenceCount() const {
  return static_cast<int>(
      std::count_if(sentences.begin(), sentences.end(),
                    [](const LedgerSentence& s) { return !s.found_in.empty(); }));
}

int CheckLedger::CountSearches(SearchState state) const {
  return static_cast<int>(
      std::count_if(sentences.begin(), sentences.end(),
                    [state](const LedgerSentence& s) { return s.search == state; }));
}

// With 10 sentences, 2 never searched and 3 skipped by the budget, this gives 5; failed searches
// count as searched.
int CheckLedger::SearchedCount() const {
  return static_cast<int>(sentences.size()) - CountSearches(SearchState::kNotSearched) -
         CountSearches(SearchState::kSkippedByBudget);
}

int CheckLedger::CountDownloads(DownloadState state) const {
  return static_cast<int>(
      std::count_if(articles.begin(), articles.end(),
                    [state](const LedgerArticle& a) { return a.download == state; }));
}

}  // namespace articlecheck

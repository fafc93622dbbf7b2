// CheckLedger: the evidence of one check. For every sentence of the text, how
// its search ended and which compared articles hold it; for every article
// compared or attempted, its title, how its download ended and every sentence
// it holds. The window, the command-line tool and the report read it; it never
// holds the cookie list.
//
// A ledger is built once, when the check's last thread ends, and is only read
// afterwards: it is shared as std::shared_ptr<const CheckLedger> and may be
// read on any thread.
#ifndef ARTICLECHECK_CHECK_CHECK_LEDGER_H_
#define ARTICLECHECK_CHECK_CHECK_LEDGER_H_

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "data/text.h"
#include "web/failure_cause.h"

namespace articlecheck {

// How a sentence's own search ended.
enum class SearchState {
  kNotSearched,      // no worker searched it (the check ended or was stopped first)
  kAnswered,         // the search service answered with a result list
  kFailed,           // no result list; the cause says why
  kMemory,           // answered from what an earlier search of it left behind
  kSkippedByBudget,  // never searched: the check's search budget was spent on
                     // sentences that tell more (never for a stop or a
                     // verification answer, which leave kNotSearched)
};

// How the download of an article page ended.
enum class DownloadState {
  kOk,      // downloaded and compared
  kFailed,  // no page; the cause says why (never compared, whatever an
            // error page held)
  kMemory,  // compared from what an earlier download of it left behind
};

// Stable lower-case names for machine-readable output: "answered", "failed",
// "memory", "not_searched", "skipped_by_budget"; "ok", "failed", "memory".
std::string_view SearchStateName(SearchState state);
std::string_view DownloadStateName(DownloadState state);

struct LedgerSentence {
  int number = 0;  // 1-based, the order of the text
  Text text;       // GBK
  SearchState search = SearchState::kNotSearched;
  FailureCause cause = FailureCause::kNone;  // set when search is kFailed
  // Indexes into CheckLedger::articles of the articles that hold the
  // sentence, ascending. A sentence that occurs twice in the text is found in
  // the same articles at both numbers.
  std::vector<int> found_in;
};

struct LedgerArticle {
  Text url;  // exactly as the result entry gave it (GBK)
  // ExtractTitle of the page (GBK), also when it was taken from the memory of
  // earlier checks; "" when it has none or failed.
  Text title;
  DownloadState download = DownloadState::kOk;
  FailureCause cause = FailureCause::kNone;  // set when download is kFailed
  // Every sentence number the page holds, ascending; empty for a failed
  // download.
  std::vector<int> matched_sentences;
  // The page held at least MatchThreshold sentences (and at least one);
  // always false for a failed download.
  bool reached_threshold = false;
};

struct CheckLedger {
  // When the check started, by the wall clock.
  std::chrono::system_clock::time_point started;
  // The hosts asked (host[:port], as the settings give them).
  Text search_host;
  Text article_host;
  // Sentences an article must hold to be reported (MatchThreshold).
  int threshold = 0;
  // The check's search budget (Settings::search_budget); 0 for none.
  int budget = 0;

  std::vector<LedgerSentence> sentences;  // in text order; number = index + 1
  // One entry per address, in the order the addresses were first compared;
  // an address compared by several workers appears once.
  std::vector<LedgerArticle> articles;
  // Article addresses never compared because of the check's bounds
  // (check/check_bounds.h); they are not in `articles`.
  int skipped_articles = 0;
  // Pieces of the text too short to be sentences, never searched
  // (CheckProgress::too_short).
  int too_short = 0;
  // For a check that ended "not found" with sentences skipped by the budget:
  // the chance, from 0 to 1, that it missed an article holding the
  // threshold's share of the sentences (check/miss_chance.h). Empty for
  // every other check.
  std::optional<double> miss_chance;
  // How many own address beginnings the check ran with (own_addresses), and
  // the result entries it left out as the writer's own
  // (CheckProgress::own_left_out); they are not in `articles`.
  int own_addresses = 0;
  int own_left_out = 0;

  // matched / sentence count, from 0 to 1; 0 when the text has no sentence.
  double Similarity(const LedgerArticle& article) const;
  // Sentences found in at least one compared article.
  int FoundSentenceCount() const;
  // Sentences whose search ended in `state`.
  int CountSearches(SearchState state) const;
  // Sentences whose search was sent or answered from the memory: neither
  // skipped by the budget nor never searched.
  int SearchedCount() const;
  // Articles whose download ended in `state`.
  int CountDownloads(DownloadState state) const;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_LEDGER_H_

// What a check shows of itself to the one who watches it: its figures while
// it runs (CheckProgress), each article it lists (ReportedArticle) and how it
// ended (CheckOutcome). The events that carry them are in
// check/check_events.h.
#ifndef ARTICLECHECK_CHECK_CHECK_OUTCOME_H_
#define ARTICLECHECK_CHECK_CHECK_OUTCOME_H_

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "check/check_ledger.h"
#include "check/failure_counts.h"
#include "data/text.h"

namespace articlecheck {

// Figures of one check, counted as it runs.
struct CheckProgress {
  int sentences = 0;               // qualifying sentences of the text
  int threshold = 0;               // sentences an article must hold to be reported
  int handed_out = 0;              // sentences given to a worker so far
  int searched = 0;                // sentences whose search gave a parsable result list
  int search_failed = 0;           // sentences whose search failed (no list, blocked, error);
                                   // search_failures.Total()
  int articles_compared = 0;       // article pages downloaded and compared
  int articles_failed = 0;         // article downloads that gave no page;
                                   // article_failures.Total()
  int requests = 0;                // HTTP requests sent
  int searches_remembered = 0;     // of `searched`: result lists taken from the
                                   // memory of earlier checks, without a request
  int articles_remembered = 0;     // article outcomes taken from that memory
  int articles_shared = 0;         // article outcomes taken from another
                                   // worker's download in this check
  int reported = 0;                // articles listed
  int already_listed = 0;          // articles that held enough sentences but whose
                                   // address this process had listed already
  int not_searched = 0;            // sentences neither searched nor failed: not searched
                                   // yet, or never (the check was stopped, or the
                                   // search service asked for a verification)
  int budget = 0;                  // the check's search budget; 0 for none
  int skipped_by_budget = 0;       // sentences never searched because the budget
                                   // was spent on more telling ones (not in
                                   // not_searched)
  FailureCounts search_failures;   // the failed searches by cause
  FailureCounts article_failures;  // the failed article downloads by cause
  int too_short = 0;               // pieces of the text between separators too
                                   // short to be sentences (kMinSentenceBytes),
                                   // blanks alone not counted; never searched
  int skipped_articles = 0;        // article addresses never compared because
                                   // of the bounds (check/check_bounds.h): past
                                   // the first of a result list, or past the
                                   // check's downloads
  // What made the check stop searching before every sentence was searched:
  // kVerificationRequired (the search service's verification answer), the
  // network cause its first searches all failed with (check/network_stop.h),
  // or kOutOfMemory. kNone while it runs its course.
  FailureCause stopped_by = FailureCause::kNone;
  // Article addresses of result lists left out as the writer's own
  // (own_addresses, check/own_address.h), once per list that named one;
  // never downloaded or listed.
  int own_left_out = 0;
};

// How a check ended.
enum class CheckVerdict {
  kFound,         // at least one article was listed, by this check or (see
                  // already_listed) earlier in this process
  kNotFound,      // nothing listed and every search succeeded
  kInconclusive,  // nothing listed and some searches or article downloads failed,
                  // or memory ran out
  kNoSentences,   // the text has no qualifying sentence
  kStopped,       // stopped before it ended by itself
};

struct CheckOutcome {
  CheckVerdict verdict = CheckVerdict::kNotFound;
  CheckProgress figures;
  // For diagnostics: libcurl's message of the first failed request of each
  // cause, indexed like FailureCounts ("" for a cause that did not occur).
  // Never holds a request header, so never the cookie list.
  std::array<std::string, kFailureCauseCount> failure_messages;
  // The servers the failed searches and the failed article downloads
  // concerned, per cause (a redirect may lead a request to another host).
  FailureHosts search_failure_hosts;
  FailureHosts article_failure_hosts;
  // The evidence: every sentence's search and where it was found, every
  // article compared or attempted. Never null in an outcome a check gives.
  std::shared_ptr<const CheckLedger> ledger;
  // One line on why the check ran without the memory of earlier checks (a
  // damaged, locked or unwritable database); "" when it had the memory or
  // was meant to run without it.
  std::string memory_problem;
};

// One listed article: its address and what it holds.
struct ReportedArticle {
  Text url;           // exactly as the result list gave it (GBK)
  int matched = 0;    // sentences found in it when it was reported
  int sentences = 0;  // qualifying sentences of the text
  int threshold = 0;
  Text title;  // the page's title (web/article_title.h); "" when it has none
  // Every sentence number the page holds, ascending (not only those counted
  // up to the threshold).
  std::vector<int> matched_sentences;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_OUTCOME_H_

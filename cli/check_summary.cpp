#include "cli/check_summary.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "check/check_bounds.h"
#include "check/miss_chance.h"
#include "check/segmentation.h"
#include "data/translation.h"
#include "evidence/failure_causes.h"

namespace articlecheck {
namespace {

// "3 searches failed: the host name m.baidu.com could not be resolved", with
// one "(count)" per cause when there were several. Nothing for no failure.
// `line` is the translated "%d ... failed: %s" for failures.Total(). Each
// cause names the host its failures concerned (`hosts`), else `host`.
void NoteFailures(TerminalView& view, const FailureCounts& failures, const FailureHosts& hosts,
                  const char* line, std::string_view host) {
  const int total = failures.Total();
  if (total == 0) return;
  std::string causes;
  int kinds = 0;
  for (int i = 0; i < kFailureCauseCount; ++i) kinds += failures.by_cause[i] > 0 ? 1 : 0;
  for (int i = 0; i < kFailureCauseCount; ++i) {
    const int count = failures.by_cause[i];
    if (count == 0) continue;
    // TRANSLATORS: the separator between two causes of failed requests.
    if (!causes.empty()) causes += _("; ");
    const auto cause = static_cast<FailureCause>(i);
    causes += FailureCauseWords(cause, hosts.Named(cause, host));
    // TRANSLATORS: how many requests failed for the cause just named.
    if (kinds > 1) causes += Format(_(" (%d)"), count);
  }
  view.Note(Format(line, total, causes.c_str()));
}

// The sentences an article must hold to be listed: the threshold,
// floor(7 x n / 10), and at least one (an article holding none of the
// sentences is never listed, also when the threshold is 0).
int SentencesNeeded(const CheckProgress& figures) { return std::max(figures.threshold, 1); }

// The verdict line (and a budgeted check's miss chance); false when nothing
// follows it (no sentence was searched).
bool NoteVerdict(TerminalView& view, const CheckOutcome& outcome, bool listed_on_stderr) {
  const CheckProgress& f = outcome.figures;
  switch (outcome.verdict) {
    case CheckVerdict::kFound:
      if (listed_on_stderr) {
        view.Note(Format(P_("verdict: found (%d article listed on standard error)",
                            "verdict: found (%d articles listed on standard error)", f.reported),
                         f.reported));
      } else {
        view.Note(Format(P_("verdict: found (%d article listed on standard output)",
                            "verdict: found (%d articles listed on standard output)", f.reported),
                         f.reported));
      }
      break;
    case CheckVerdict::kNotFound:
      view.Note(Format(
          // TRANSLATORS: the needed sentences, then all of them; 70% is text.
          _("verdict: not found: no published article holds %d of the %d sentences (70%%, "
            "rounded down, at least 1)"),
          SentencesNeeded(f), f.sentences));
      if (outcome.ledger != nullptr && outcome.ledger->miss_chance) {
        view.Note(Format(
            // TRANSLATORS: the sentences searched, all of them, then a
            // percentage such as 0.4.
            _("searched %d of %d sentences; chance a copy was missed ≈ %s %%"),
            outcome.ledger->SearchedCount(), f.sentences,
            MissChancePercent(*outcome.ledger->miss_chance).c_str()));
      }
      break;
    case CheckVerdict::kInconclusive:
      // Each count with the noun that agrees with it.
      view.Note(Format(_("verdict: inconclusive: nothing was found, but %s and %s failed; try "
                         "again later"),
                       Format(P_("%d of %d search", "%d of %d searches", f.handed_out),
                              f.search_failed, f.handed_out)
                           .c_str(),
                       Format(P_("%d article download", "%d article downloads", f.articles_failed),
                              f.articles_failed)
                           .c_str()));
      break;
    case CheckVerdict::kNoSentences:
      view.Note(
          _("note: the text has no sentence of at least 14 Chinese characters (28 bytes) "
            "between punctuation marks or line breaks, so nothing was searched"));
      return false;
    case CheckVerdict::kStopped:
      view.Note(_("verdict: stopped before the check ended"));
      break;
  }
  return true;
}

// What failed, then the check's figures.
void NoteFigures(TerminalView& view, const CheckOutcome& outcome, const Settings& settings) {
  const CheckProgress& f = outcome.figures;
  NoteFailures(view, f.search_failures, outcome.search_failure_hosts,
               P_("%d search failed: %s", "%d searches failed: %s", f.search_failures.Total()),
               settings.search_host);
  NoteFailures(view, f.article_failures, outcome.article_failure_hosts,
               P_("%d article download failed: %s", "%d article downloads failed: %s",
                  f.article_failures.Total()),
               settings.article_host);
  view.Note(Format(_("sentences: %d (an article must hold %d: 70%% of them, rounded down, at "
                     "least 1)"),
                   f.sentences, SentencesNeeded(f)));
  if (f.too_short > 0) {
    view.Note(Format(P_("too short to search: %d piece of text (a sentence needs at least %d "
                        "Chinese characters between punctuation marks)",
                        "too short to search: %d pieces of text (a sentence needs at least %d "
                        "Chinese characters between punctuation marks)",
                        f.too_short),
                     f.too_short, kMinSentenceBytes / 2));
  }
  view.Note(Format(_("searches: %d handed out, %d searched, %d failed"), f.handed_out, f.searched,
                   f.search_failed));
  view.Note(
      Format(_("articles: %d compared, %d failed, %d taken from another search of this check"),
             f.articles_compared, f.articles_failed, f.articles_shared));
  if (!settings.own_addresses.empty()) {
    view.Note(Format(P_("left out as your own: %d result entry (own_addresses)",
                        "left out as your own: %d result entries (own_addresses)", f.own_left_out),
                     f.own_left_out));
  }
  if (f.skipped_articles > 0) {
    view.Note(Format(_("articles skipped: %d (a check takes at most %d article addresses from one "
                       "result list and downloads at most %d pages)"),
                     f.skipped_articles, kMaxArticlesPerList, kMaxDownloadsPerCheck));
  }
  view.Note(Format(
      _("from memory: %s, %s"),
      Format(P_("%d search", "%d searches", f.searches_remembered), f.searches_remembered).c_str(),
      Format(P_("%d article download", "%d article downloads", f.articles_remembered),
             f.articles_remembered)
          .c_str()));
  view.Note(Format(_("requests: %d"), f.requests));
}

}  // namespace

void PrintSummary(TerminalView& view, const CheckOutcome& outcome, const Settings& settings,
                  std::chrono::steady_clock::duration elapsed, bool listed_on_stderr) {
  if (!NoteVerdict(view, outcome, listed_on_stderr)) return;
  NoteFigures(view, outcome, settings);
  const CheckProgress& f = outcome.figures;
  // libcurl's own words for the most frequent failure, for whoever digs deeper.
  FailureCounts all = f.search_failures;
  for (int i = 0; i < kFailureCauseCount; ++i) all.by_cause[i] += f.article_failures.by_cause[i];
  const FailureCause main = MostFrequentCause(all);
  const std::string& detail = outcome.failure_messages[static_cast<int>(main)];
  if (all.Total() > 0 && !detail.empty()) {
    // The cause's stable name stays as it is: it is for searching and scripts.
    view.Note(
        Format(_("detail: %s: %s"), std::string(FailureCauseName(main)).c_str(), detail.c_str()));
  }
  view.Note(Format(_("elapsed: %.1f s"), std::chrono::duration<double>(elapsed).count()));
}

}  // namespace articlecheck

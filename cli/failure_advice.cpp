/*
 * Turns an inconclusive CheckOutcome into one translated line for the user. MainFailureCause picks
 * the cause; a verification demand and running out of memory each get a complete message of their
 * own. Any other cause is reported as a count of failed searches (or, when none failed, of failed
 * article downloads), with the host concerned, an optional notice that the network stopped the
 * searching, and FailureCauseAdvice's advice, joined by "; ".
 */
#include "cli/failure_advice.h"

#include "check/check_bounds.h"
#include "check/network_stop.h"
#include "data/translation.h"
#include "evidence/failure_causes.h"

namespace articlecheck {

std::string FailureAdvice(const CheckOutcome& outcome, const Settings& settings) {
  if (outcome.verdict != CheckVerdict::kInconclusive) return "";
  const FailureCause cause = MainFailureCause(outcome);
  const CheckProgress& f = outcome.figures;
  if (cause == FailureCause::kVerificationRequired) {
    return Format(_("the search service %s asked for a verification, so the check stopped "
                    "searching (%d of %d sentences not searched): open https://%s/ in a web "
                    "browser, pass the verification, copy the site's cookies into cookie_list in "
                    "the settings file (or a file for --cookies-file), then check again; a search "
                    "budget (search_budget or --budget N, say 20) keeps later checks under the "
                    "service's limit"),
                  settings.search_host.c_str(), f.not_searched, f.sentences,
                  settings.search_host.c_str());
  }
  if (cause == FailureCause::kOutOfMemory) {
    return Format(_("the memory ran out during the check, so it stopped (%d of %d sentences "
                    "not searched); %s"),
                  f.not_searched, f.sentences, FailureCauseAdvice(cause, true).c_str());
  }
  // Search failures take precedence: when any search failed, article failures go unmentioned, so 3
  // failed searches and 5 failed downloads report "3 searches failed".
  const bool search = f.search_failed > 0;
  const int count = search ? f.search_failed : f.articles_failed;
  // The server the failures concerned, which a redirect may have changed.
  const FailureHosts& hosts = search ? outcome.search_failure_hosts : outcome.article_failure_hosts;
  std::string words = FailureCauseWords(
      cause, hosts.Named(cause, search ? settings.search_host : settings.article_host));
  // Which sentence, and how long: the check's own words, not libcurl's.
  const std::string& message = outcome.failure_messages[static_cast<int>(cause)];
  // Only a too-long sentence gets its recorded message, and only when one was recorded.
  if (cause == FailureCause::kSentenceTooLong && !message.empty()) {
    words += " (" + message + ")";
  }
  std::string line;
  // "All" needs every sentence to have been tried and failed (none searched, none left unsearched)
  // and more than one failure, so a lone failure falls to the plural-aware line below.
  if (search && f.searched == 0 && f.not_searched == 0 && count > 1) {
    line = Format(_("all %d searches failed: %s"), count, words.c_str());
  } else if (search) {
    line =
        Format(P_("%d search failed: %s", "%d searches failed: %s", count), count, words.c_str());
  } else {
    line = Format(P_("%d article download failed: %s", "%d article downloads failed: %s", count),
                  count, words.c_str());
  }
  // The stop notice concerns searches only, and only when the check recorded a network cause as
  // what stopped it.
  if (search && IsNetworkCause(f.stopped_by)) {
    // The first searches all failed the same way on the network.
    line += Format(_("; the first %d searches all failed this way, so the check stopped searching "
                     "(%d of %d sentences not searched)"),
                   kNetworkStopSearches, f.not_searched, f.sentences);
  }
  // FailureCauseAdvice is told whether the failures were searches; an empty answer adds nothing to
  // the line.
  const std::string what = FailureCauseAdvice(cause, search);
  // TRANSLATORS: joins what went wrong and what to do about it.
  if (!what.empty()) line += Format(_("; %s"), what.c_str());
  return line;
}

}  // namespace articlecheck

#include "cli/failure_advice.h"

#include <nlohmann/json.hpp>

#include "check/check_bounds.h"
#include "check/search_requests.h"
#include "data/translation.h"
#include "evidence/check_json.h"

namespace articlecheck {
namespace {

// What to do about `cause`; "" when nothing better than trying again helps.
std::string WhatToDo(FailureCause cause, bool search) {
  switch (cause) {
    case FailureCause::kNone:
    case FailureCause::kCount:
    case FailureCause::kStopped:
    case FailureCause::kVerificationRequired:  // a sentence of its own, below
      return "";
    case FailureCause::kNameNotResolved:
      return search ? _("check the network connection and the search_host setting")
                    : _("check the network connection and the article_host setting");
    case FailureCause::kConnectionFailed:
      return _("check the network connection and the proxy setting, then try again");
    case FailureCause::kTimedOut:
      return _(
          "the network or the service is slow; try again later, and check the proxy "
          "setting");
    case FailureCause::kCertificateNotTrusted:
      return _(
          "if a proxy or security software replaces certificates, give its CA "
          "certificate with --ca-file or ca_file in the settings file");
    case FailureCause::kTlsHandshakeFailed:
    case FailureCause::kSetupFailed:
      return _("check the CA file and proxy settings");
    case FailureCause::kHttpErrorStatus:
    case FailureCause::kUnexpectedAnswer:
      return search ? _("the service may be refusing automated requests; try again later, or "
                        "open it in a browser to see whether it asks for a verification")
                    : _("try again later");
    case FailureCause::kSentenceTooLong:
      return _("split it into shorter sentences with punctuation marks");
    case FailureCause::kProxyRefused:
      return _(
          "check the proxy setting, or ask the proxy's administrator to let these "
          "requests through");
    case FailureCause::kProxyNameNotResolved:
      return _("check the proxy setting and the network connection");
    case FailureCause::kCertNameMismatch:
      return _(
          "give the host by a name its certificate holds, not by an IP address (Windows "
          "does not match IP addresses in certificates)");
    case FailureCause::kCookieListTooLong:
      return Format(_("keep only the search service's cookies in cookie_list (at most %zu KiB)"),
                    kMaxCookieListBytes / 1024);
    case FailureCause::kResultListTooLarge:
      return _("check that search_host names the search service, then try again later");
    case FailureCause::kOutOfMemory:
      return _("close other programs and check again");
    case FailureCause::kConnectionLost:
    case FailureCause::kResponseTooLarge:
    case FailureCause::kBadAddress:
    case FailureCause::kTooManyRedirects:
    case FailureCause::kOther:
      return _("try again later");
    case FailureCause::kInsecureRedirect:
      return _(
          "something on the way (the sign-in page of a public network, a proxy) may be "
          "turning secure requests into plain ones; check the network, then try again");
  }
  return "";
}

nlohmann::json CountsByName(const FailureCounts& counts) {
  nlohmann::json out = nlohmann::json::object();
  for (int i = 1; i < kFailureCauseCount; ++i) {
    if (counts.by_cause[i] > 0) {
      out[std::string(FailureCauseName(static_cast<FailureCause>(i)))] = counts.by_cause[i];
    }
  }
  return out;
}

}  // namespace

FailureCause MainCause(const CheckOutcome& outcome) {
  if (outcome.verdict != CheckVerdict::kInconclusive) return FailureCause::kNone;
  const CheckProgress& f = outcome.figures;
  if (f.search_failures[FailureCause::kVerificationRequired] > 0) {
    return FailureCause::kVerificationRequired;
  }
  // What stopped the check is why the rest was never tried.
  if (f.stopped_by != FailureCause::kNone) return f.stopped_by;
  if (f.search_failed > 0) return f.search_failures.Main();
  return f.article_failures.Main();
}

std::string FailureAdvice(const CheckOutcome& outcome, const Settings& settings) {
  const FailureCause cause = MainCause(outcome);
  if (outcome.verdict != CheckVerdict::kInconclusive) return "";
  const CheckProgress& f = outcome.figures;
  if (cause == FailureCause::kVerificationRequired) {
    return Format(_("the search service %s asked for a verification, so the check stopped "
                    "searching (%d of %d sentences not searched): open https://%s/ in a web "
                    "browser, pass the verification, copy the site's cookies into cookie_list in "
                    "the settings file (or a file for --cookies-file), then check again"),
                  settings.search_host.c_str(), f.not_searched, f.sentences,
                  settings.search_host.c_str());
  }
  if (cause == FailureCause::kOutOfMemory) {
    return Format(_("the memory ran out during the check, so it stopped (%d of %d sentences "
                    "not searched); %s"),
                  f.not_searched, f.sentences, WhatToDo(cause, true).c_str());
  }
  const bool search = f.search_failed > 0;
  const int count = search ? f.search_failed : f.articles_failed;
  // The server the failures concerned, which a redirect may have changed.
  const FailureHosts& hosts = search ? outcome.search_failure_hosts : outcome.article_failure_hosts;
  std::string words = FailureCauseWords(
      cause, hosts.Named(cause, search ? settings.search_host : settings.article_host));
  // Which sentence, and how long: the check's own words, not libcurl's.
  const std::string& message = outcome.failure_messages[static_cast<int>(cause)];
  if (cause == FailureCause::kSentenceTooLong && !message.empty()) {
    words += " (" + message + ")";
  }
  std::string line;
  if (search && f.searched == 0 && f.not_searched == 0 && count > 1) {
    line = Format(_("all %d searches failed: %s"), count, words.c_str());
  } else if (search) {
    line =
        Format(P_("%d search failed: %s", "%d searches failed: %s", count), count, words.c_str());
  } else {
    line = Format(P_("%d article download failed: %s", "%d article downloads failed: %s", count),
                  count, words.c_str());
  }
  if (search && cause == f.stopped_by) {
    // The first searches all failed the same way on the network.
    line += Format(_("; the first %d searches all failed this way, so the check stopped searching "
                     "(%d of %d sentences not searched)"),
                   kNetworkStopSearches, f.not_searched, f.sentences);
  }
  const std::string what = WhatToDo(cause, search);
  // TRANSLATORS: joins what went wrong and what to do about it.
  if (!what.empty()) line += Format(_("; %s"), what.c_str());
  return line;
}

std::string JsonSummary(const CheckOutcome& outcome) {
  const CheckProgress& f = outcome.figures;
  const FailureCause cause = MainCause(outcome);
  // The evidence's summary line, with the figures and the main cause beside
  // it (its "sentences" is the list of the text's sentences).
  const CheckLedger empty;
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(
      SummaryJsonLine(outcome.verdict, outcome.ledger ? *outcome.ledger : empty, f.requests));
  summary["cause"] = cause == FailureCause::kNone
                         ? nullptr
                         : nlohmann::ordered_json(std::string(FailureCauseName(cause)));
  summary["searched"] = f.searched;
  summary["search_failed"] = f.search_failed;
  summary["not_searched"] = f.not_searched;
  summary["articles_compared"] = f.articles_compared;
  summary["articles_failed"] = f.articles_failed;
  summary["reported"] = f.reported;
  summary["search_failures"] = CountsByName(f.search_failures);
  summary["article_failures"] = CountsByName(f.article_failures);
  return summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace articlecheck

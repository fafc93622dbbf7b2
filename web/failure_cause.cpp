#include "web/failure_cause.h"

#include <array>

#include "data/translation.h"

namespace articlecheck {
namespace {

struct CauseText {
  FailureCause cause;
  std::string_view name;
  // "%h" stands for the host; without a host the words after "of" or the
  // host itself fall back to a general phrase (see FailureCauseWords). Both
  // are translated when shown.
  const char* words;
  const char* words_without_host;
};

constexpr std::array<CauseText, kFailureCauseCount> kCauses = {{
    {FailureCause::kNone, "none", N_("nothing failed"), N_("nothing failed")},
    {FailureCause::kStopped, "stopped", N_("the check was stopped"), N_("the check was stopped")},
    {FailureCause::kTimedOut, "timed_out", N_("%h did not answer in time"),
     N_("the server did not answer in time")},
    {FailureCause::kNameNotResolved, "name_not_resolved",
     N_("the host name %h could not be resolved"), N_("the host name could not be resolved")},
    {FailureCause::kConnectionFailed, "connection_failed",
     N_("no connection to %h could be made (refused or unreachable)"),
     N_("no connection could be made (refused or unreachable)")},
    {FailureCause::kConnectionLost, "connection_lost",
     N_("the connection to %h broke before the answer was complete"),
     N_("the connection broke before the answer was complete")},
    {FailureCause::kCertificateNotTrusted, "certificate_not_trusted",
     N_("the certificate of %h is not trusted"), N_("the server's certificate is not trusted")},
    {FailureCause::kTlsHandshakeFailed, "tls_handshake_failed",
     N_("the secure connection to %h could not be set up"),
     N_("the secure connection could not be set up")},
    {FailureCause::kResponseTooLarge, "response_too_large", N_("the answer of %h was too large"),
     N_("the answer was too large")},
    {FailureCause::kBadAddress, "bad_address",
     N_("the address (or a redirect) was not a valid http or https address"),
     N_("the address (or a redirect) was not a valid http or https address")},
    {FailureCause::kTooManyRedirects, "too_many_redirects", N_("%h redirected too many times"),
     N_("the server redirected too many times")},
    {FailureCause::kHttpErrorStatus, "http_error_status", N_("%h answered with an error status"),
     N_("the server answered with an error status")},
    {FailureCause::kUnexpectedAnswer, "unexpected_answer",
     N_("%h answered, but not with what was asked for"),
     N_("the server answered, but not with what was asked for")},
    {FailureCause::kSetupFailed, "setup_failed", N_("the request could not be prepared"),
     N_("the request could not be prepared")},
    {FailureCause::kOther, "other", N_("the exchange with %h failed"), N_("the exchange failed")},
    {FailureCause::kVerificationRequired, "verification_required",
     N_("%h asked for a verification instead of answering (it takes the searches for automated "
        "ones)"),
     N_("the search service asked for a verification instead of answering (it takes the "
        "searches for automated ones)")},
    {FailureCause::kInsecureRedirect, "insecure_redirect",
     N_("%h redirected from https to plain http, which is not followed"),
     N_("the server redirected from https to plain http, which is not followed")},
    {FailureCause::kSentenceTooLong, "sentence_too_long", N_("a sentence is too long to search"),
     N_("a sentence is too long to search")},
    {FailureCause::kProxyRefused, "proxy_refused",
     N_("the proxy %h refused to open the connection"),
     N_("the proxy refused to open the connection")},
    {FailureCause::kProxyNameNotResolved, "proxy_name_not_resolved",
     N_("the proxy name %h could not be resolved"), N_("the proxy name could not be resolved")},
    {FailureCause::kCertNameMismatch, "certificate_name_mismatch",
     N_("the certificate of %h is not made out for the name the address gives"),
     N_("the server's certificate is not made out for the name the address gives")},
    {FailureCause::kCookieListTooLong, "cookie_list_too_long",
     N_("the cookie list is too long to send"), N_("the cookie list is too long to send")},
    {FailureCause::kResultListTooLarge, "result_list_too_large",
     N_("%h sent a result list far larger than a real one, which was not read"),
     N_("the search service sent a result list far larger than a real one, which was not read")},
    {FailureCause::kOutOfMemory, "out_of_memory", N_("the memory ran out"),
     N_("the memory ran out")},
}};

constexpr bool TableInOrder() {
  for (int i = 0; i < kFailureCauseCount; ++i) {
    if (static_cast<int>(kCauses[i].cause) != i) return false;
  }
  return true;
}
static_assert(TableInOrder(), "one row per cause, in the order of the enumeration");

const CauseText& Row(FailureCause cause) {
  int index = static_cast<int>(cause);
  return kCauses[index >= 0 && index < kFailureCauseCount ? index
                                                          : static_cast<int>(FailureCause::kOther)];
}

}  // namespace

bool IsProxyCause(FailureCause cause) {
  return cause == FailureCause::kProxyRefused || cause == FailureCause::kProxyNameNotResolved;
}

std::string_view FailureCauseName(FailureCause cause) { return Row(cause).name; }

std::string FailureCauseWords(FailureCause cause, std::string_view host) {
  const CauseText& row = Row(cause);
  if (host.empty()) return _(row.words_without_host);
  std::string words = _(row.words);
  if (std::size_t at = words.find("%h"); at != std::string::npos) {
    words.replace(at, 2, host);
  }
  return words;
}

}  // namespace articlecheck

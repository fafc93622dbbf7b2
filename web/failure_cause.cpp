#include "web/failure_cause.h"

#include <array>

namespace articlecheck {
namespace {

struct CauseText {
  FailureCause cause;
  std::string_view name;
  // "%h" stands for the host; without a host the words after "of" or the
  // host itself fall back to a general phrase (see FailureCauseWords).
  std::string_view words;
  std::string_view words_without_host;
};

constexpr std::array<CauseText, kFailureCauseCount> kCauses = {{
    {FailureCause::kNone, "none", "nothing failed", "nothing failed"},
    {FailureCause::kStopped, "stopped", "the check was stopped", "the check was stopped"},
    {FailureCause::kTimedOut, "timed_out", "%h did not answer in time",
     "the server did not answer in time"},
    {FailureCause::kNameNotResolved, "name_not_resolved", "the host name %h could not be resolved",
     "the host name could not be resolved"},
    {FailureCause::kConnectionFailed, "connection_failed",
     "no connection to %h could be made (refused or unreachable)",
     "no connection could be made (refused or unreachable)"},
    {FailureCause::kConnectionLost, "connection_lost",
     "the connection to %h broke before the answer was complete",
     "the connection broke before the answer was complete"},
    {FailureCause::kCertificateNotTrusted, "certificate_not_trusted",
     "the certificate of %h is not trusted", "the server's certificate is not trusted"},
    {FailureCause::kTlsHandshakeFailed, "tls_handshake_failed",
     "the secure connection to %h could not be set up",
     "the secure connection could not be set up"},
    {FailureCause::kResponseTooLarge, "response_too_large", "the answer of %h was too large",
     "the answer was too large"},
    {FailureCause::kBadAddress, "bad_address",
     "the address (or a redirect) was not a valid http or https address",
     "the address (or a redirect) was not a valid http or https address"},
    {FailureCause::kTooManyRedirects, "too_many_redirects", "%h redirected too many times",
     "the server redirected too many times"},
    {FailureCause::kHttpErrorStatus, "http_error_status", "%h answered with an error status",
     "the server answered with an error status"},
    {FailureCause::kUnexpectedAnswer, "unexpected_answer",
     "%h answered, but not with what was asked for (it may be refusing automated requests)",
     "the server answered, but not with what was asked for (it may be refusing automated "
     "requests)"},
    {FailureCause::kSetupFailed, "setup_failed",
     "the request could not be prepared (check the CA file and proxy settings)",
     "the request could not be prepared (check the CA file and proxy settings)"},
    {FailureCause::kOther, "other", "the exchange with %h failed", "the exchange failed"},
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

std::string_view FailureCauseName(FailureCause cause) { return Row(cause).name; }

std::string FailureCauseWords(FailureCause cause, std::string_view host) {
  const CauseText& row = Row(cause);
  if (host.empty()) return std::string(row.words_without_host);
  std::string words(row.words);
  if (std::size_t at = words.find("%h"); at != std::string::npos) {
    words.replace(at, 2, host);
  }
  return words;
}

}  // namespace articlecheck

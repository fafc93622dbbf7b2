// Why a request gave no usable answer, kept as a value from the transfer to
// the person who reads it.
#ifndef ARTICLECHECK_WEB_FAILURE_CAUSE_H_
#define ARTICLECHECK_WEB_FAILURE_CAUSE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace articlecheck {

// Kept as small numbers so that per-cause counts fit an array indexed by them.
// A new cause goes right above kCount, with its row in the table of
// failure_cause.cpp (a static_assert there catches a missing row); nothing
// else has to change for it to be counted and printed.
enum class FailureCause : std::uint8_t {
  kNone = 0,               // the exchange went through (any status below 400)
  kStopped,                // a stop was requested before or during the exchange
  kTimedOut,               // connecting took too long, the line went silent, or
                           // the whole exchange outlasted its bound
  kNameNotResolved,        // the host (or proxy) name could not be resolved
  kConnectionFailed,       // no connection: refused or unreachable
  kConnectionLost,         // the connection broke before the answer was complete
  kCertificateNotTrusted,  // the server's certificate failed verification
  kTlsHandshakeFailed,     // the TLS handshake failed for another reason
  kResponseTooLarge,       // the body (or the header lines) passed their bound
  kBadAddress,             // not an http or https address, or a malformed one,
                           // also as the target of a redirect
  kTooManyRedirects,       // more redirects than are followed
  kHttpErrorStatus,        // a complete answer with a status of 400 or more
  kUnexpectedAnswer,       // never set by HttpRequest: a reader of the body found
                           // it is not what was asked for (no result list)
  kSetupFailed,            // the request could not be prepared (an unreadable CA
                           // file, out of memory)
  kOther,                  // any other failure; the message says more
  kVerificationRequired,   // never set by HttpRequest: the search service answered
                           // with its verification page (or led there) instead
                           // of results; asking again only prolongs the block
  kResultListTooLarge,     // never set by HttpRequest: a result list longer than
                           // a check takes in (the search's own bound on the body)
  kOutOfMemory,            // never set by HttpRequest: memory ran out during the
                           // check, which then stopped
  kCount                   // not a cause: the number of causes
};

inline constexpr int kFailureCauseCount = static_cast<int>(FailureCause::kCount);

// Why one request failed: the cause and, for diagnostics, libcurl's own
// message ("" for kNone). The message never holds request headers, so no
// cookie can reach it.
struct RequestError {
  FailureCause cause = FailureCause::kNone;
  std::string message;
};

// A stable lower-case name ("timed_out"), for machine-readable output.
std::string_view FailureCauseName(FailureCause cause);

// The cause in plain English words, ready to follow "failed: ". `host` (may
// be "") names the server asked, in the causes that concern it: "the host
// name m.baidu.com could not be resolved".
std::string FailureCauseWords(FailureCause cause, std::string_view host);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_FAILURE_CAUSE_H_

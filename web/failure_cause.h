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
// evidence/failure_causes.cpp (its name, words, advice and rank; a
// static_assert there refuses a cause without its row); nothing else has to
// change for it to be counted, named and advised on.
enum class FailureCause : std::uint8_t {
  kNone = 0,               // the exchange went through (any status below 400)
  kStopped,                // a stop was requested before or during the exchange
  kTimedOut,               // connecting took too long, the line went silent, or
                           // the whole exchange outlasted its bound
  kNameNotResolved,        // the host name could not be resolved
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
  kSetupFailed,            // the request could not be prepared (an unreadable or
                           // unusable CA file, an unusable proxy, out of memory)
  kOther,                  // any other failure; the message says more
  kVerificationRequired,   // never set by HttpRequest: the search service answered
                           // with its verification page (or led there) instead
                           // of results; asking again only prolongs the block
  kInsecureRedirect,       // a request that began on https was redirected to
                           // plain http; that redirect is never followed
  kSentenceTooLong,        // never set by HttpRequest: the sentence is longer than
                           // a search takes, so it was not sent
  kProxyRefused,           // the proxy refused to open a tunnel (403, 407, ...)
  kProxyNameNotResolved,   // the proxy's host name could not be resolved
  kCertNameMismatch,       // the certificate is valid but made out for other
                           // names than the address gives (Windows' TLS does
                           // not match an IP address in one)
  kCookieListTooLong,      // never set by HttpRequest: the cookie list is longer
                           // than a request carries, so nothing was sent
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
  // The server the failure concerns, "host" or "host:port" as the address
  // wrote it: where the exchange ended (after redirects), the proxy for a
  // proxy cause. "" when not known. Never holds user or password.
  std::string host = {};
};

// True for the causes that concern the proxy rather than the server asked
// (kProxyRefused, kProxyNameNotResolved): their host is the proxy's.
bool IsProxyCause(FailureCause cause);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_FAILURE_CAUSE_H_

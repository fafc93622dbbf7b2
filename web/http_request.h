// HttpRequest: one synchronous HTTP(S) exchange on libcurl, with the default
// header rules, time-outs, redirects and response cookies of the program.
// Failures never throw: they give an empty Body, empty ResponseHeaders, a
// Status of 0 and the cause in Error.
#ifndef ARTICLECHECK_WEB_HTTP_REQUEST_H_
#define ARTICLECHECK_WEB_HTTP_REQUEST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "data/bytes.h"
#include "data/text.h"
#include "web/failure_cause.h"

namespace articlecheck {

// A reusable client: one libcurl handle with its live connections, TLS
// sessions and name cache, which the calls that share it reuse. It keeps no
// cookies: every request carries only the "Cookie" header its caller gives.
// Several calls may share one, on one thread at a time; without one every
// call uses a new client and nothing carries over between calls.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  struct Impl;
  Impl* impl() { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

// The request methods, numbered as callers have always given them.
enum class HttpMethod : int {
  kGet = 0,
  kPost = 1,
  kHead = 2,
  kPut = 3,
  kOptions = 4,
  kDelete = 5,
  kTrace = 6,
  kConnect = 7,
};

// The inputs. Every field but Url may be left at its default.
struct HttpOptions {
  Text Url;                              // the address; also the default Referer
  HttpMethod Method = HttpMethod::kGet;  // a number outside the enumerators is GET
  Text BodyText;                         // sent when BodyBytes is empty
  std::optional<Text> Cookies;           // when present (even ""), sent as "Cookie"
  Text HeaderBlock;                      // "Name: value" lines joined by CR LF
  bool DisableRedirects = false;
  Bytes BodyBytes;         // wins over BodyText when not empty
  Text Proxy;              // "" means no proxy setting
  int TimeoutSeconds = 0;  // -1 libcurl's own; >= 1 seconds (at most
                           // 2147483); else 15. It bounds resolving and
                           // connecting together, and any stretch with
                           // no byte sent or received.
  Text ProxyUser;
  Text ProxyPassword;
  bool ProxyBasicAuth = true;
  HttpClient* Client = nullptr;  // not owned
  bool MergeCookies = true;

  // Server certificates are always verified, against the system's trust store
  // and, when this names a PEM file, the certificates in it as well. A
  // certificate that fails (or a file that cannot be read) gives the empty
  // results, like an unreachable server.
  Text CaFile;
  // When a stop is requested the transfer is aborted within milliseconds,
  // even while the server sends nothing, and the call gives the empty
  // results.
  std::stop_token Stop;
  // Bounds against hostile servers; both end the exchange with the empty
  // results. A body longer than MaxBodyBytes (default 64 MiB; <= 0 no bound),
  // and an exchange, redirects included, lasting longer than
  // MaxTransferSeconds (default 120 s, also with TimeoutSeconds -1; <= 0 no
  // bound). Response header lines are bounded to 1 MiB in all.
  std::int64_t MaxBodyBytes = 64LL * 1024 * 1024;
  int MaxTransferSeconds = 120;
};

// The outputs. After a failed exchange (no connection, a time-out, a broken
// or refused certificate, a connection lost before the response was complete,
// a redirect loop or a redirect to a scheme other than http or https, a
// redirect from https to http, a stop)
// Body is empty, ResponseHeaders "" and Status 0, and Error says why.
struct HttpResult {
  Bytes Body;
  Text ResponseHeaders;  // the final response's header lines (no status line)
                         // joined by CR LF, no CR LF at the end
  int Status = 0;        // 0 when no response came
  Text ResponseCookies;  // the "Set-Cookie" pairs, merged with Cookies when
                         // MergeCookies is set and Cookies is present
  // kNone for a complete exchange with a status below 400; kHttpErrorStatus
  // for one of 400 or more (Body, ResponseHeaders and Status are then kept);
  // otherwise the cause of the failure, with libcurl's message.
  RequestError Error;
  // The addresses the exchange went through, also when it failed: Url, then
  // the target of each redirect followed, as absolute addresses; the last one
  // is the final address (where a failed exchange stopped). Empty when the
  // request was never sent.
  std::vector<Text> RedirectChain;
};

// Runs the exchange on the calling thread; fills `result` (when given) and
// returns Body. Only http and https addresses are fetched, for the first
// request and every redirect (at most 10 are followed). A request whose Url
// begins with "https://" follows redirects to https addresses only: one to
// an http address ends the exchange with kInsecureRedirect (RedirectChain
// ending at the refused address), before anything is sent there. Never throws. When the
// client cannot be created, Body is empty, Error.cause is kSetupFailed and the
// other fields of `result` are left as they were.
Bytes HttpRequest(const HttpOptions& options, HttpResult* result = nullptr);

// Initialises libcurl for the process; call once before any thread starts.
// Calling it again is harmless.
void HttpGlobalInit();

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_HTTP_REQUEST_H_

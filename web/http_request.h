// HttpRequest: one synchronous HTTP(S) exchange on libcurl, with the default
// header rules, time-outs, redirects and response cookies of the program.
// Failures never throw: they give an empty Body, empty ResponseHeaders and a
// Status of 0.
#ifndef ARTICLECHECK_WEB_HTTP_REQUEST_H_
#define ARTICLECHECK_WEB_HTTP_REQUEST_H_

#include <memory>
#include <optional>
#include <stop_token>

#include "data/bytes.h"
#include "data/text.h"

namespace articlecheck {

// A reusable client: one curl handle with its connections and cookie state.
// Several calls may share one (on one thread at a time); without one every
// call uses a new client.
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

// The inputs. Every field but Url may be left at its default.
struct HttpOptions {
  Text Url;                      // the address; also the default Referer
  int Method = 0;                // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE,
                                 // 6 TRACE, 7 CONNECT; anything else is GET
  Text BodyText;                 // sent when BodyBytes is empty
  std::optional<Text> Cookies;   // when present (even ""), sent as "Cookie"
  Text HeaderBlock;              // "Name: value" lines joined by CR LF
  bool DisableRedirects = false;
  Bytes BodyBytes;               // wins over BodyText when not empty
  Text Proxy;                    // "" means no proxy setting
  int TimeoutSeconds = 0;        // -1 client's own; >= 1 seconds; else 15
  Text ProxyUser;
  Text ProxyPassword;
  bool ProxyBasicAuth = true;
  HttpClient* Client = nullptr;  // not owned
  bool MergeCookies = true;

  // Extra CA bundle (PEM file) trusted beside the system's store; "" none.
  Text CaFile;
  // When a stop is requested the transfer is aborted promptly and the call
  // gives the empty results.
  std::stop_token Stop;
};

// The outputs.
struct HttpResult {
  Bytes Body;
  Text ResponseHeaders;  // header lines (no status line) joined by CR LF
  int Status = 0;        // 0 when no response came
  Text ResponseCookies;
};

// Runs the exchange; fills `result` (when given) and returns Body.
Bytes HttpRequest(const HttpOptions& options, HttpResult* result = nullptr);

// Initialises libcurl for the process; call once before any thread starts.
// Calling it again is harmless.
void HttpGlobalInit();

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_HTTP_REQUEST_H_

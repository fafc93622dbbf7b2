#include "web/http_request.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "data/ascii.h"
#include "data/translation.h"
#include "web/address_host.h"
#include "web/cookies.h"
#include "web/curl_handle.h"
#include "web/default_headers.h"
#include "web/transfer.h"
#include "web/trust_store.h"
#include "web/wire_headers.h"

namespace articlecheck {

struct HttpClient::Impl {
  CurlEasy easy;
  CurlMulti multi;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  HttpGlobalInit();
  impl_->easy.reset(curl_easy_init());
  impl_->multi.reset(curl_multi_init());
}

HttpClient::~HttpClient() = default;

void HttpGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

constexpr int kDefaultTimeoutSeconds = 15;
// The largest number of seconds whose milliseconds fit in 32 bits.
constexpr int kMaxTimeoutSeconds = 2147483;
constexpr long kMaxRedirects = 10;

// libcurl copies string options but not the body or header lists; this keeps
// everything the handle points at alive for the whole transfer.
struct RequestParts {
  Bytes body;
  char error[CURL_ERROR_SIZE] = {};
  CurlSlist server_headers;
  CurlSlist proxy_headers;
};

// Every option is required: a handle that silently lacks, say, the protocol
// restriction or certificate checks must not be used.
class Options {
 public:
  explicit Options(CURL* easy) : easy_(easy) {}
  template <typename Value>
  void Set(CURLoption option, Value value) {
    ok_ = ok_ && curl_easy_setopt(easy_, option, value) == CURLE_OK;
  }
  void Fail() { ok_ = false; }
  bool ok() const { return ok_; }

 private:
  CURL* easy_;
  bool ok_ = true;
};

// A request that begins on https stays on https: a redirect to plain http
// would hand what follows (and the page that decides a check) to anyone on
// the path.
bool StartsSecure(std::string_view url) { return StartsWithIgnoringAsciiCase(url, "https://"); }

// The time-out of every phase in milliseconds; 0 for libcurl's own.
int TimeoutMs(int timeout_seconds) {
  if (timeout_seconds == -1) return 0;
  int seconds =
      timeout_seconds >= 1 ? std::min(timeout_seconds, kMaxTimeoutSeconds) : kDefaultTimeoutSeconds;
  return seconds * 1000;
}

void SetMethodAndBody(const HttpOptions& options, Options* set, RequestParts* parts) {
  const char* verb = HttpVerb(static_cast<int>(options.Method));
  parts->body = !options.BodyBytes.empty() ? options.BodyBytes : TextToBytes(options.BodyText);
  const std::string_view name(verb);
  if (name == "HEAD") {
    // A HEAD answer has no body; libcurl must not wait for one.
    set->Set(CURLOPT_NOBODY, 1L);
    return;
  }
  // POST and PUT carry a length even when empty: without one a server may
  // read the body until the connection closes.
  bool send_body = name == "POST" || name == "PUT" || !parts->body.empty();
  if (name == "POST") {
    // A plain POST keeps libcurl's browser-like redirect handling (303 and
    // friends continue as GET).
    set->Set(CURLOPT_POST, 1L);
  } else if (name != "GET" || send_body) {
    set->Set(CURLOPT_CUSTOMREQUEST, verb);
  }
  if (send_body) {
    static const char kEmpty[] = "";
    const char* data =
        parts->body.empty() ? kEmpty : reinterpret_cast<const char*>(parts->body.data());
    set->Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(parts->body.size()));
    set->Set(CURLOPT_POSTFIELDS, data);
  }
}

// Puts every option of one exchange on a freshly reset handle.
bool Configure(const HttpOptions& options, CURL* easy, Transfer* transfer, RequestParts* parts) {
  Options set(easy);
  set.Set(CURLOPT_NOSIGNAL, 1L);
  set.Set(CURLOPT_ERRORBUFFER, parts->error);
  set.Set(CURLOPT_URL, options.Url.c_str());
  // Only web addresses, also where a redirect leads: a server must not be
  // able to send us to file:, ftp: or the like, nor from https to http.
  set.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  set.Set(CURLOPT_REDIR_PROTOCOLS_STR, StartsSecure(options.Url) ? "https" : "http,https");
  // HTTP/1.1 keeps header names on the wire exactly as written.
  set.Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set.Set(CURLOPT_FOLLOWLOCATION, options.DisableRedirects ? 0L : 1L);
  set.Set(CURLOPT_MAXREDIRS, kMaxRedirects);

  // Certificates are always checked: the requests carry the user's session
  // cookies, and accepting any certificate would hand them, and forged
  // pages, to whoever sits on the path.
  set.Set(CURLOPT_SSL_VERIFYPEER, 1L);
  set.Set(CURLOPT_SSL_VERIFYHOST, 2L);
  set.Set(CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  set.Set(CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  if (!ApplyTrustStore(easy, options.CaFile)) set.Fail();

  if (int timeout_ms = TimeoutMs(options.TimeoutSeconds); timeout_ms > 0) {
    // Resolving, connecting and the TLS handshake together; sending and
    // receiving are bounded by the transfer's idle limit.
    set.Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_ms));
  }
  if (options.MaxTransferSeconds > 0) {
    set.Set(CURLOPT_TIMEOUT, static_cast<long>(options.MaxTransferSeconds));
  }
  if (options.MaxBodyBytes > 0) {
    set.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBodyBytes));
  }

  bool lists_ok = true;
  bool proxy_ok = true;
  if (!options.Proxy.empty()) set.Set(CURLOPT_PROXY, options.Proxy.c_str());
  // The proxy list goes to the proxy alone (never to the server), also for
  // a proxy the environment names.
  parts->proxy_headers =
      MakeCurlSlist(ProxyHeaderList(options.Proxy.empty() ? "" : options.ProxyUser,
                                    options.ProxyPassword, options.ProxyBasicAuth),
                    &proxy_ok);
  set.Set(CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
  set.Set(CURLOPT_PROXYHEADER, parts->proxy_headers.get());
  set.Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

  SetMethodAndBody(options, &set, parts);
  Text block =
      CompleteHeaderBlock(options.HeaderBlock, options.Url, options.Method == HttpMethod::kPost);
  parts->server_headers = MakeCurlSlist(ServerHeaderList(block, options.Cookies), &lists_ok);
  set.Set(CURLOPT_HTTPHEADER, parts->server_headers.get());
  if (!lists_ok || !proxy_ok) set.Fail();
  if (set.ok() && !transfer->Attach(easy)) set.Fail();
  return set.ok();
}

// True when libcurl's `message` for a failed certificate check says the
// certificate is made out for other names: the words of OpenSSL's and of
// Windows' Schannel (which never matches an IP address against one).
bool NamesMismatch(std::string_view message) {
  for (std::string_view words :
       {"does not match target host name", "no alternative certificate subject name matches",
        "failed to match connection hostname"}) {
    if (message.find(words) != std::string_view::npos) return true;
  }
  return false;
}

// The cause of a transfer that did not go through, from libcurl's code, its
// message, the status a proxy answered the tunnel request with (0 when none
// was asked) and whether an answer had begun to arrive. The body and header
// callbacks refuse only what passes their bounds, so a write error means a
// response that was too large.
FailureCause CauseOf(CURLcode code, std::string_view message, long proxy_status,
                     bool answer_began) {
  // A refused tunnel ends as a receive or connect error in libcurl's codes.
  if (code != CURLE_OK && code != CURLE_ABORTED_BY_CALLBACK && proxy_status >= 300) {
    return FailureCause::kProxyRefused;
  }
  // libcurl's own bounds on a header line (a Location of a megabyte) and on
  // the request a redirect leads to end in its "out of memory": the answer
  // was too large, not the request wrongly prepared.
  if (code == CURLE_OUT_OF_MEMORY && answer_began) return FailureCause::kResponseTooLarge;
  switch (code) {
    case CURLE_OK:
      return FailureCause::kNone;
    case CURLE_ABORTED_BY_CALLBACK:
      return FailureCause::kStopped;
    case CURLE_OPERATION_TIMEDOUT:
      return FailureCause::kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
      return FailureCause::kNameNotResolved;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FailureCause::kProxyNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return FailureCause::kConnectionFailed;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return FailureCause::kConnectionLost;
    case CURLE_PEER_FAILED_VERIFICATION:
      return NamesMismatch(message) ? FailureCause::kCertNameMismatch
                                    : FailureCause::kCertificateNotTrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return FailureCause::kTlsHandshakeFailed;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      return FailureCause::kResponseTooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return FailureCause::kBadAddress;
    case CURLE_TOO_MANY_REDIRECTS:
      return FailureCause::kTooManyRedirects;
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_SSL_CACERT_BADFILE:
      return FailureCause::kSetupFailed;
    default:
      return FailureCause::kOther;
  }
}

Text JoinLines(const std::vector<std::string>& lines) {
  Text joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += lines[i];
  }
  return joined;
}

// Why the exchange on `easy` failed with `code`: the cause, the message
// (the transfer's own, `transfer_error`, when it set one, else libcurl's)
// and the host it names (the proxy's for a cause of the proxy, else where
// the exchange ended). `chain` is the exchange's RedirectChain.
RequestError FailureOf(CURL* easy, CURLcode code, const char* transfer_error,
                       const HttpOptions& options, const std::vector<Text>& chain) {
  long proxy_status = 0;
  long answered = 0;  // the status of the last answer that began, 0 when none
  if (curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &proxy_status) != CURLE_OK) {
    proxy_status = 0;
  }
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answered) != CURLE_OK) answered = 0;
  const std::string_view last_address =
      chain.empty() ? std::string_view(options.Url) : std::string_view(chain.back());
  RequestError error;
  // The transfer's own ends (a stop, a silent line) set no libcurl message.
  error.message = transfer_error[0] != '\0' ? transfer_error : curl_easy_strerror(code);
  error.cause = CauseOf(code, error.message, proxy_status, answered != 0);
  if (code == CURLE_OUT_OF_MEMORY && error.cause == FailureCause::kResponseTooLarge) {
    error.message =
        _("a header line of the answer, or the address it redirects to, was "
          "longer than libcurl takes");
  }
  error.host =
      AddressHost(IsProxyCause(error.cause) ? std::string_view(options.Proxy) : last_address);
  // libcurl refuses the redirect as a protocol it was not allowed; the
  // address it was headed for tells a downgrade from any other scheme.
  if (code == CURLE_UNSUPPORTED_PROTOCOL && StartsSecure(options.Url) && chain.size() >= 2 &&
      StartsWithIgnoringAsciiCase(chain.back(), "http://")) {
    error.cause = FailureCause::kInsecureRedirect;
    error.message = _("a redirect from https to http was refused");
  }
  return error;
}

}  // namespace

Bytes HttpRequest(const HttpOptions& options, HttpResult* result) {
  HttpGlobalInit();
  HttpResult local;
  HttpResult& out = result != nullptr ? *result : local;

  std::unique_ptr<HttpClient> own_client;
  HttpClient* client = options.Client;
  if (client == nullptr) {
    own_client = std::make_unique<HttpClient>();
    client = own_client.get();
  }
  HttpClient::Impl* handles = client->impl();
  if (handles == nullptr || !handles->easy || !handles->multi) {
    out.Body.clear();
    out.Error = {FailureCause::kSetupFailed, _("no libcurl handle could be created")};
    return {};
  }
  CURL* easy = handles->easy.get();
  // Reset clears every option of an earlier call on a shared client, but
  // keeps its live connections and caches.
  curl_easy_reset(easy);

  Transfer::Limits limits;
  limits.idle_ms = TimeoutMs(options.TimeoutSeconds);
  limits.max_body_bytes = options.MaxBodyBytes;
  Transfer transfer(limits);
  RequestParts parts;

  CURLcode code = CURLE_FAILED_INIT;
  if (Configure(options, easy, &transfer, &parts)) {
    code = transfer.Run(easy, handles->multi.get(), options.Stop);
    // Where a failed redirect was headed tells as much as where one arrived.
    transfer.NoteAddress();
  } else {
    std::snprintf(parts.error, sizeof parts.error, "%s",
                  _("the request could not be set up (CA file, proxy or memory)"));
  }
  out.RedirectChain = std::move(transfer.addresses());
  long status = 0;
  if (code == CURLE_OK) code = curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  // Where the exchange ended: the last redirect target, else the address.
  const std::string_view last_address =
      out.RedirectChain.empty() ? std::string_view(options.Url) : out.RedirectChain.back();
  // A failed exchange hands back nothing of what arrived: half a page read
  // as a whole one would be worse than none.
  if (code == CURLE_OK) {
    out.Body = std::move(transfer.body());
    out.ResponseHeaders = JoinLines(transfer.header_lines());
    out.Status = static_cast<int>(status);
    out.Error = {};
    if (status >= 400) {
      out.Error = {FailureCause::kHttpErrorStatus, "HTTP status " + std::to_string(status),
                   AddressHost(last_address)};
    }
  } else {
    out.Body.clear();
    out.ResponseHeaders.clear();
    out.Status = 0;
    out.Error = FailureOf(easy, code, parts.error, options, out.RedirectChain);
  }
  // The handle must not keep pointers into this call's lists and buffers.
  curl_easy_reset(easy);

  out.ResponseCookies = ExtractSetCookies(out.ResponseHeaders);
  if (options.MergeCookies && options.Cookies.has_value()) {
    out.ResponseCookies = MergeCookieLists(*options.Cookies, out.ResponseCookies);
  }
  return out.Body;
}

}  // namespace articlecheck

// What a check exchanges with the search service and the article platform:
// for one sentence a search page (which carries the lid token) and a JSON
// result list from the search service, then one page per result that is an
// article address (check/article_address.h). All three are GET requests with a new client each,
// the default time-outs and redirects followed (never from https to http). The search service's
// answers are read as UTF-8 (ResponseText); an article page in the charset it declares
// (web/page_charset.h). No request retries or reports anything: a failed request gives "" and its
// cause in RequestStatus. Every request goes through the context's one fetch function.
#ifndef ARTICLECHECK_CHECK_SEARCH_REQUESTS_H_
#define ARTICLECHECK_CHECK_SEARCH_REQUESTS_H_

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "data/json_document.h"
#include "data/text.h"
#include "settings/settings.h"
#include "web/http_request.h"

namespace articlecheck {

// How a request reaches the network: fills `result` like HttpRequest does.
// Called on the workers' threads, several at once; must honour options.Stop.
using FetchFunction = std::function<void(const HttpOptions& options, HttpResult* result)>;

// The real network: HttpRequest.
void NetworkFetch(const HttpOptions& options, HttpResult* result);

// Builds now what the process's first request would otherwise build on its
// way out (libcurl's global state, the trust store for the settings' CA
// file), so that a request leaves when it is made. Any thread; does little
// once done.
void PrepareRequests(const Settings& settings);

// What every request needs beside its own inputs.
struct RequestContext {
  const Settings* settings = nullptr;    // hosts, cookie list, CA file, proxy; not owned
  std::stop_token stop;                  // aborts a transfer in progress
  std::atomic<int>* requests = nullptr;  // when set, +1 per request sent; not owned
  FetchFunction fetch = NetworkFetch;    // the one way out; empty also means NetworkFetch
};

// The outcome of one request beside its text.
struct RequestStatus {
  int http_status = 0;  // 0 when no response came (or no request was made)
  bool sent = false;    // false when the request was refused before sending
  RequestError error;   // the exchange's own cause (kBadAddress for a refused
                        // address); kNone when it went through with a status
                        // below 400
  std::string host;     // "host[:port]" where the exchange ended (after
                        // redirects); the address's own when nothing came
};

// True for 2xx statuses.
bool IsSuccessStatus(int http_status);

// The longest sentence a search sends, in characters (a two-byte GBK
// character counts one). Its encoded form keeps each search address below
// 5 KB, while a search service reads no more than the first few tens of
// characters of a query anyway.
inline constexpr int kMaxSearchCharacters = 500;
// The longest lid token a search page may give, in bytes; the service's own
// are about twenty digits. A page with a longer one is no usable answer.
inline constexpr std::size_t kMaxLidBytes = 256;

// The longest cookie list a search page request carries, in bytes. A
// browser's cookies for one site are a few kilobytes, and servers refuse
// header lines much shorter than this; a longer list is not sent
// (kCookieListTooLong).
inline constexpr std::size_t kMaxCookieListBytes = 64 * 1024;

// kNone when sentence number `sentence_number` (1-based), `sentence`, may be
// searched; kSentenceTooLong, with a message naming its number and its
// length in characters, when it is longer than kMaxSearchCharacters.
RequestError CheckSearchableSentence(int sentence_number, std::string_view sentence);

// The fixed header block of the search page request: seven lines joined by
// CR LF (none after the last), the first "Host: " + search_host.
Text SearchHeaderBlock(std::string_view search_host);

// "https://" + host + the search page path and query + the sentence encoded
// by UrlEncode(sentence, true, true).
Text SearchPageUrl(std::string_view search_host, std::string_view sentence);

// "https://" + host + "/sf/vsearch?word=" + encoded sentence + the fixed
// query + "&lid=" + lid, the lid appended as it is (an empty lid leaves the
// address ending in "&lid=").
Text ResultListUrl(std::string_view search_host, std::string_view sentence, std::string_view lid);

// GETs the search page with SearchHeaderBlock and the settings' cookie list
// (sent as a "Cookie" header even when empty). Returns the page, "" on
// failure. A cookie list longer than kMaxCookieListBytes is not sent: the
// request is not made (status->sent stays false, kCookieListTooLong).
Text SearchPageRequest(const RequestContext& context, std::string_view sentence,
                       RequestStatus* status = nullptr);

// The text between the first "lid=" and the first "&amp" after it; "" when
// either marker is missing.
Text ExtractLid(std::string_view search_page);

// GETs the result list (no header block, no cookies). Returns the JSON text,
// "" on failure. A list longer than kMaxResultListBytes (check/check_bounds.h)
// is refused while it arrives, with the cause kResultListTooLarge.
Text ResultListRequest(const RequestContext& context, std::string_view sentence,
                       std::string_view lid, RequestStatus* status = nullptr);

// True when a parsed result list holds "data.list" as an array (even empty):
// the sign that the search itself answered.
bool IsResultList(const JsonDocument& document);

// Number of entries of "data.list"; 0 or less when there is none.
int ResultCount(const JsonDocument& document);

// "data.list[index].titleurl" (index 0-based); "" when missing.
Text ResultUrl(const JsonDocument& document, int index);

// True when `url` may be requested as an article: it starts with "http://" or
// "https://" (either letter case), holds no control byte (so nothing can
// slip into the request's header lines), and the URL parser of the requests
// accepts its RequestAddress. An address that fails this is never requested
// and is passed over like one that is no article address.
bool IsFetchableUrl(std::string_view url);

// GETs the article page at `url`, sent as RequestAddress(url): exactly as
// given when it is pure ASCII, its other characters percent-encoded in UTF-8
// as a browser sends them. A url that is not IsFetchableUrl is not requested
// (status->sent stays false). Returns the page read in the charset it
// declares (PageText), "" on failure.
Text ArticlePageRequest(const RequestContext& context, std::string_view url,
                        RequestStatus* status = nullptr);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_SEARCH_REQUESTS_H_

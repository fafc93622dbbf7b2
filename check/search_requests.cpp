#include "check/search_requests.h"

#include <cstdint>
#include <optional>

#include "check/check_bounds.h"
#include "check/verification_answer.h"
#include "data/ascii.h"
#include "data/char_starts.h"
#include "data/number.h"
#include "data/translation.h"
#include "web/address_host.h"
#include "web/charset.h"
#include "web/page_charset.h"
#include "web/request_address.h"
#include "web/trust_store.h"
#include "web/url_encode.h"

namespace articlecheck {

namespace {

constexpr std::string_view kSearchPagePath =
    "/sf/vsearch?pd=realtime&from=844b&atn=index&tn=vsearch&ss=100&t_it=1&sa=tb&rsv_sug4=3664&"
    "inputT=3660&word=";
constexpr std::string_view kResultListPath = "/sf/vsearch?word=";
constexpr std::string_view kResultListQuery =
    "&pd=realtime&tn=vsearch&pn=0&sa=vs_tab&mod=5&p_type=1&data_type=json&atn=index&lid=";

// No page of a check takes long: search pages, result lists and article
// pages are tens to hundreds of kilobytes. The idle time-out ends a silent
// server; this bound ends one that trickles a byte now and then, so that one
// request never holds a worker (and one of the four places) for longer.
constexpr int kMaxTransferSeconds = 30;

HttpOptions BaseOptions(const RequestContext& context, Text url) {
  HttpOptions options;
  options.Url = std::move(url);
  if (context.settings != nullptr) {
    options.CaFile = context.settings->ca_file;
    options.Proxy = context.settings->proxy;
  }
  options.Stop = context.stop;
  options.MaxTransferSeconds = kMaxTransferSeconds;
  return options;
}

// Sends one request; its whole answer. `search` names the search request an
// answer comes from; the search service's verification answer is looked for
// in those alone.
HttpResult Exchange(const RequestContext& context, const HttpOptions& options,
                    RequestStatus* status, std::optional<SearchAnswerKind> search = std::nullopt) {
  if (context.requests != nullptr) context.requests->fetch_add(1);
  HttpResult result;
  if (context.fetch) {
    context.fetch(options, &result);
  } else {
    NetworkFetch(options, &result);
  }
  if (search.has_value() && IsVerificationAnswer(*search, result)) {
    result.Error = {FailureCause::kVerificationRequired,
                    _("the search service answered with its verification page")};
  }
  if (status != nullptr) {
    status->sent = true;
    status->http_status = result.Status;
    status->host =
        AddressHost(result.RedirectChain.empty() ? options.Url : result.RedirectChain.back());
    status->error = std::move(result.Error);
    // A fetch that named no host (canned answers) failed where it ended.
    if (status->error.cause != FailureCause::kNone && status->error.host.empty() &&
        !IsProxyCause(status->error.cause)) {
      status->error.host = status->host;
    }
  }
  return result;
}

// The search service's answers are UTF-8 (and what is read of them ASCII).
Text Fetch(const RequestContext& context, const HttpOptions& options, RequestStatus* status,
           std::optional<SearchAnswerKind> search) {
  return ResponseText(Exchange(context, options, status, search).Body);
}

const Text& Host(const RequestContext& context) {
  static const Text kNone;
  return context.settings != nullptr ? context.settings->search_host : kNone;
}

}  // namespace

void NetworkFetch(const HttpOptions& options, HttpResult* result) { HttpRequest(options, result); }

void PrepareRequests(const Settings& settings) {
  HttpGlobalInit();
  PrepareTrustStore(settings.ca_file);
}

RequestError CheckSearchableSentence(int sentence_number, std::string_view sentence) {
  int characters = 0;
  for (std::size_t at = 0; at < sentence.size(); at += CharWidthAt(sentence, at)) ++characters;
  if (characters <= kMaxSearchCharacters) return {};
  return {FailureCause::kSentenceTooLong,
          Format(_("sentence %d has %d characters; a search takes at most %d"), sentence_number,
                 characters, kMaxSearchCharacters)};
}

bool IsSuccessStatus(int http_status) { return http_status >= 200 && http_status <= 299; }

Text SearchHeaderBlock(std::string_view search_host) {
  return ConcatText(
      "Host: ", search_host,
      "\r\nConnection: keep-alive"
      "\r\nCache-Control: max-age=0"
      "\r\nUpgrade-Insecure-Requests: 1"
      "\r\nUser-Agent: Mozilla/5.0 (iPhone; CPU iPhone OS 11_0 like Mac OS X) "
      "AppleWebKit/604.1.38 (KHTML, like Gecko) Version/11.0 Mobile/15A372 Safari/604.1"
      "\r\nAccept: "
      "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"
      "\r\nAccept-Language: zh-CN,zh;q=0.9");
}

Text SearchPageUrl(std::string_view search_host, std::string_view sentence) {
  return ConcatText("https://", search_host, kSearchPagePath, UrlEncode(sentence, true, true));
}

Text ResultListUrl(std::string_view search_host, std::string_view sentence, std::string_view lid) {
  return ConcatText("https://", search_host, kResultListPath, UrlEncode(sentence, true, true),
                    kResultListQuery, lid);
}

Text SearchPageRequest(const RequestContext& context, std::string_view sentence,
                       RequestStatus* status) {
  if (context.settings != nullptr && context.settings->cookie_list.size() > kMaxCookieListBytes) {
    if (status != nullptr) {
      *status = RequestStatus{};
      status->error = {FailureCause::kCookieListTooLong,
                       Format(_("the cookie list is %zu bytes long; at most %zu are sent"),
                              context.settings->cookie_list.size(), kMaxCookieListBytes)};
    }
    return Text();
  }
  HttpOptions options = BaseOptions(context, SearchPageUrl(Host(context), sentence));
  options.Method = HttpMethod::kGet;
  options.HeaderBlock = SearchHeaderBlock(Host(context));
  options.MaxBodyBytes = kMaxSearchPageBytes;
  // Sent even when empty: the service always sees a Cookie header.
  options.Cookies = context.settings != nullptr ? context.settings->cookie_list : Text();
  return Fetch(context, options, status, SearchAnswerKind::kSearchPage);
}

Text ExtractLid(std::string_view search_page) { return TextBetween(search_page, "lid=", "&amp"); }

Text ResultListRequest(const RequestContext& context, std::string_view sentence,
                       std::string_view lid, RequestStatus* status) {
  HttpOptions options = BaseOptions(context, ResultListUrl(Host(context), sentence, lid));
  // Refused as it arrives, so that the body never grows past the bound.
  options.MaxBodyBytes = kMaxResultListBytes;
  RequestStatus own;
  RequestStatus& out = status != nullptr ? *status : own;
  Text list = Fetch(context, options, &out, SearchAnswerKind::kResultList);
  if (out.error.cause == FailureCause::kResponseTooLarge) {
    out.error = {FailureCause::kResultListTooLarge,
                 Format(_("the result list was longer than %d KiB"),
                        static_cast<int>(kMaxResultListBytes / 1024))};
  }
  return list;
}

bool IsResultList(const JsonDocument& document) {
  return document.TypeOf("data.list") == JsonValueType::kArray;
}

int ResultCount(const JsonDocument& document) { return document.MemberCount("data.list"); }

Text ResultUrl(const JsonDocument& document, int index) {
  return document.GetText(ConcatText("data.list[", NumberToText(index), "].titleurl"));
}

bool IsFetchableUrl(std::string_view url) {
  if (!StartsWithIgnoringAsciiCase(url, "http://") &&
      !StartsWithIgnoringAsciiCase(url, "https://")) {
    return false;
  }
  // The address also becomes the Referer header line, so a CR or LF in it
  // would add header lines of its own.
  return !HasControlByte(url) && ParsesAsWebAddress(RequestAddress(url));
}

Text ArticlePageRequest(const RequestContext& context, std::string_view url,
                        RequestStatus* status) {
  if (status != nullptr) *status = RequestStatus{};
  if (!IsFetchableUrl(url)) {
    if (status != nullptr) {
      status->error = {FailureCause::kBadAddress, _("not an http or https address")};
    }
    return Text();
  }
  // The page's characters outside ASCII go out percent-encoded in UTF-8, as
  // a browser sends them; the raw GBK bytes would name another page.
  HttpOptions options = BaseOptions(context, RequestAddress(url));
  options.MaxBodyBytes = kMaxArticleBytes;
  // Read as the page declares itself: the same sentences in a GBK page
  // would match nothing read as UTF-8.
  const HttpResult result = Exchange(context, options, status);
  return PageText(result.Body, result.ResponseHeaders);
}

}  // namespace articlecheck

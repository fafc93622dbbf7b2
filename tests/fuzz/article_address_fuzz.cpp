// The article address rule against arbitrary addresses. The first byte picks
// the article host setting; the rest (up to a zero byte, where a Text ends)
// is the address a result list gave.
//  - An address the rule takes, and that may be sent, makes a request to the
//    article host itself: libcurl's own URL parser, which sends it, finds no
//    user or password, that host and port, the path "/s" and an "id"
//    parameter in the query.
//  - The rule does not hang on spelling: letters of the scheme and host in
//    another case give the same answer; a user part, or a longer host name,
//    turns any address into none.
//  - Whatever follows "/s?id=" of the article host (without a fragment mark)
//    keeps an article address one.
#include <curl/curl.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "check/article_address.h"
#include "check/search_requests.h"
#include "data/ascii.h"
#include "tests/fuzz/fuzz_support.h"
#include "web/request_address.h"

namespace articlecheck::fuzz {
namespace {

struct Host {
  const char* setting;
  const char* name;  // as the URL parser gives it back
  const char* port;  // nullptr: the setting names none
};
const Host kHosts[] = {
    {"bjh.example", "bjh.example", nullptr},
    {"bjh.example:8443", "bjh.example", "8443"},
    {"127.0.0.1:8443", "127.0.0.1", "8443"},
    {"[::1]:8443", "[::1]", "8443"},
};

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// One part of a parsed address; `present` false when the address has none.
std::string Part(CURLU* url, CURLUPart part, bool* present) {
  char* raw = nullptr;
  *present = curl_url_get(url, part, &raw, 0) == CURLUE_OK && raw != nullptr;
  std::string value = *present ? raw : "";
  curl_free(raw);
  return value;
}

// The request libcurl would make for `address` goes to the article page of
// `host`, carrying no credentials.
void CheckSentToTheArticleHost(const std::string& address, const Host& host) {
  std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  FUZZ_CHECK(url != nullptr);
  FUZZ_CHECK(curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) == CURLUE_OK);
  bool present = false;
  Part(url.get(), CURLUPART_USER, &present);
  FUZZ_CHECK(!present);
  Part(url.get(), CURLUPART_PASSWORD, &present);
  FUZZ_CHECK(!present);
  Part(url.get(), CURLUPART_OPTIONS, &present);
  FUZZ_CHECK(!present);
  FUZZ_CHECK(EqualsIgnoringAsciiCase(Part(url.get(), CURLUPART_HOST, &present), host.name));
  const std::string port = Part(url.get(), CURLUPART_PORT, &present);
  FUZZ_CHECK(present == (host.port != nullptr));
  if (present) FUZZ_CHECK(port == host.port);
  FUZZ_CHECK(Part(url.get(), CURLUPART_PATH, &present) == "/s");
  const std::string query = Part(url.get(), CURLUPART_QUERY, &present);
  FUZZ_CHECK(query.rfind("id=", 0) == 0 || query.find("&id=") != std::string::npos);
}

// `url` with the letters of everything before the path swapped in case.
std::string SwapCaseBeforePath(std::string_view url) {
  std::string swapped(url);
  const std::size_t scheme_end = swapped.find("://");
  if (scheme_end == std::string::npos) return swapped;
  const std::size_t end = swapped.find_first_of("/?#", scheme_end + 3);
  for (std::size_t i = 0; i < swapped.size() && i < end; ++i) {
    char& c = swapped[i];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return swapped;
}

// `url` with `text` put in right after its "://"; "" when it has none.
std::string InsertAfterScheme(std::string_view url, std::string_view text) {
  const std::size_t at = url.find("://");
  if (at == std::string_view::npos) return {};
  std::string out(url);
  out.insert(at + 3, text);
  return out;
}

void CheckAll(const std::uint8_t* data, std::size_t size) {
  InputReader in(data, size);
  const Host& host = kHosts[in.Byte() % std::size(kHosts)];
  std::string_view rest = in.Rest();
  const std::string url(rest.substr(0, rest.find('\0')));

  const bool article = IsArticleUrl(url, host.setting);
  FUZZ_CHECK(IsArticleUrl(SwapCaseBeforePath(url), host.setting) == article);
  FUZZ_CHECK(!IsArticleUrl(InsertAfterScheme(url, "user:password@"), host.setting));
  FUZZ_CHECK(!IsArticleUrl(InsertAfterScheme(url, "x"), host.setting));
  if (article && IsFetchableUrl(url)) CheckSentToTheArticleHost(RequestAddress(url), host);

  // Whatever the article page's own address carries after "id=" (up to a
  // fragment, which is not looked at) keeps it one.
  const std::string tail = url.substr(0, url.find('#'));
  FUZZ_CHECK(IsArticleUrl("https://" + std::string(host.setting) + "/s?id=" + tail, host.setting));
  FUZZ_CHECK(IsArticleUrl("http://" + std::string(host.setting) + "/s?" + tail + "&id=1#" + url,
                          host.setting));
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

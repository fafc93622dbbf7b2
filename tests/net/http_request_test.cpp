// HttpRequest against the local HTTPS sample service: what goes over the wire
// and what comes back, for good exchanges and broken ones.
#include "web/http_request.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/bytes.h"
#include "evidence/failure_causes.h"
#include "tests/support/service_process.h"
#include "web/base64.h"
#include "web/url_encode.h"

namespace articlecheck {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

// Registered before any test runs, so every test below talks to one shared sample service; tests
// that read its request log therefore take a LoggedCount() mark first and look only at what came
// after it.
ServiceEnvironment* const service_env = AddServiceEnvironment();

// The User-Agent that HttpRequest is expected to add by default; the header lists below compare
// against it exactly, so a change to the default must be repeated here.
const char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

ServiceProcess& Service() { return service_env->service(); }

// Every test that uses the service starts from these options: the full address on the service plus
// its CA file, so the service's certificate verifies; every other field stays at HttpOptions'
// defaults.
HttpOptions OptionsFor(const std::string& path) {
  HttpOptions options;
  options.Url = Service().base_url() + path;
  options.CaFile = Service().ca_file();
  return options;
}

// The echo endpoint answers with the request head as it came over the wire,
// then the request body.
struct Echo {
  // The first line of the head, for example "GET /echo?q=1 HTTP/1.1".
  std::string request_line;
  // In wire order with duplicates kept, so tests can check both the order and how many times a
  // name was sent.
  Headers headers;
  std::string body;
};

// An answer without a CRLF CRLF gives an all-empty Echo, so a broken exchange shows up as
// mismatched fields in the test's comparisons.
Echo ParseEcho(const Bytes& answer) {
  std::string text(answer.begin(), answer.end());
  Echo echo;
  std::size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos) return echo;
  // The body is every byte after the blank line; std::string keeps NUL and non-ASCII bytes, which
  // BodyBytesWinOverBodyText relies on.
  echo.body = text.substr(head_end + 4);
  std::size_t start = 0;
  // The last header's CRLF is the first half of the CRLF CRLF at head_end, so each find stops at
  // or before head_end and the loop ends exactly there.
  while (start < head_end) {
    std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    start = end + 2;
    // Only the first line is the request line; every later line is read as a header.
    if (echo.request_line.empty()) {
      echo.request_line = line;
      continue;
    }
    // The name ends at the first colon, so a value may hold more colons: "X-Note: User-Agent:
    // inside" gives name "X-Note" and value "User-Agent: inside".
    std::size_t colon = line.find(':');
    std::string value = line.substr(colon + 1);
    // Only the one space after the colon is dropped, so any further spaces the client sent stay in
    // the value and would fail an exact comparison.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    echo.headers.emplace_back(line.substr(0, colon), value);
  }
  return echo;
}

// The headers of the request minus the two the transport adds (Host, and
// Content-Length with a body), which are checked on their own.
Headers WithoutTransport(const Headers& headers) {
  Headers rest;
  for (const auto& header : headers) {
    // Order is kept, so the remaining headers can still be compared as an ordered list.
    if (header.first != "Host" && header.first != "Content-Length") rest.push_back(header);
  }
  return rest;
}

// The name match is exact and case-sensitive: "content-type" and "Content-Type" are counted apart,
// which is how the tests see whether a name was rewritten.
int Count(const Headers& headers, const std::string& name) {
  int count = 0;
  for (const auto& header : headers) count += header.first == name;
  return count;
}

// A port on which nothing listens: bound once, then closed again.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back; after
  // close() nothing listens on it, so a connection to it is refused.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Every failed exchange gives the same results.
void ExpectEmptyResults(const Bytes& returned, const HttpResult& result) {
  // Status must read 0 too, so a result that held another status before the call (as in
  // BrokenExchangesGiveEmptyResults, where it is preset to 99) must have been reset.
  EXPECT_TRUE(returned.empty());
  EXPECT_TRUE(result.Body.empty());
  EXPECT_EQ(result.ResponseHeaders, "");
  EXPECT_EQ(result.Status, 0);
}

// Without a HeaderBlock the request carries Host from the transport, then Accept, Referer,
// Accept-Language and User-Agent, with Referer set to the request's own address.
TEST(HttpRequestTest, GetWithoutHeaderBlockSendsTheFourDefaultsInOrder) {
  HttpOptions options = OptionsFor("/echo?q=1");
  HttpResult result;
  Bytes body = HttpRequest(options, &result);
  ASSERT_EQ(result.Status, 200);
  EXPECT_EQ(body, result.Body);
  Echo echo = ParseEcho(body);
  EXPECT_EQ(echo.request_line, "GET /echo?q=1 HTTP/1.1");
  const Headers expected = {{"Host", Service().host()},
                            {"Accept", "*/*"},
                            {"Referer", options.Url},
                            {"Accept-Language", "zh-cn"},
                            {"User-Agent", kUserAgent}};
  EXPECT_EQ(echo.headers, expected);
}

TEST(HttpRequestTest, HeaderBlocksAreCompletedAndSentExactly) {
  const std::string url = Service().base_url() + "/echo";
  // The three defaults that follow Accept, in the order they are sent.
  const Headers defaults_after_accept = {
      {"Referer", url}, {"Accept-Language", "zh-cn"}, {"User-Agent", kUserAgent}};
  // Builds an expected list: the caller's own lines first, then Accept when expected, then the
  // other three defaults; for "A: 1\r\n\r\nB: 2" that gives A, B, Accept, Referer,
  // Accept-Language, User-Agent.
  auto with_defaults = [&](Headers front, bool with_accept) {
    if (with_accept) front.emplace_back("Accept", "*/*");
    front.insert(front.end(), defaults_after_accept.begin(), defaults_after_accept.end());
    return front;
  };
  struct Case {
    const char* name;
    // An int rather than HttpMethod, so that values outside the eight verbs (9 and -1) can be
    // tried.
    int method;
    std::string block;
    Headers expected;
  };
  // These cases show that a default is left out when "Name:" occurs anywhere in the block with
  // exactly that case: "accept: text/html" does not stop Accept from being added, but
  // "User-Agent:" inside X-Note's value stops User-Agent.
  const Case cases[] = {
      {"small-letter accept still gets the default", 0, "accept: text/html",
       with_defaults({{"accept", "text/html"}}, true)},
      {"name inside another value counts as present",
       0,
       "X-Note: User-Agent: inside",
       {{"X-Note", "User-Agent: inside"},
        {"Accept", "*/*"},
        {"Referer", url},
        {"Accept-Language", "zh-cn"}}},
      // "Accept:" occurs inside "X-Accept:", so no Accept line is added, and
      // the transport must not add its own either.
      {"no Accept header at all",
       0,
       "X-Accept: 1",
       {{"X-Accept", "1"},
        {"Referer", url},
        {"Accept-Language", "zh-cn"},
        {"User-Agent", kUserAgent}}},
      {"caller's own values win and keep their place",
       0,
       "User-Agent: mine\r\nReferer: https://elsewhere/\r\nAccept: text/plain",
       {{"User-Agent", "mine"},
        {"Referer", "https://elsewhere/"},
        {"Accept", "text/plain"},
        {"Accept-Language", "zh-cn"}}},
      {"empty lines are skipped", 0, "A: 1\r\n\r\nB: 2\r\n",
       with_defaults({{"A", "1"}, {"B", "2"}}, true)},
      {"lines without a valid name are left out; an empty value is sent", 0,
       "no colon here\r\n: no name\r\nBad Name: x\r\nEmpty:\r\nC:  spaced  ",
       with_defaults({{"Empty", ""}, {"C", "spaced"}}, true)},
      {"a method outside the table is GET", 9, "", with_defaults({}, true)},
      {"a negative method is GET", -1, "", with_defaults({}, true)},
      {"POST gets the form content type last", 1, "",
       [&] {
         // For a POST the form content type comes after all four defaults.
         Headers h = with_defaults({}, true);
         h.emplace_back("Content-Type", "application/x-www-form-urlencoded");
         return h;
       }()},
      {"POST with a small-letter content type gets its name fixed, no second one", 1,
       "content-type: text/plain", with_defaults({{"Content-Type", "text/plain"}}, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpOptions options = OptionsFor("/echo");
    // Method 1 is POST; 9 and -1 lie outside the table and must be sent as GET.
    options.Method = static_cast<HttpMethod>(c.method);
    options.HeaderBlock = c.block;
    HttpResult result;
    Echo echo = ParseEcho(HttpRequest(options, &result));
    ASSERT_EQ(result.Status, 200);
    EXPECT_EQ(echo.request_line, std::string(c.method == 1 ? "POST" : "GET") + " /echo HTTP/1.1");
    EXPECT_EQ(WithoutTransport(echo.headers), c.expected);
    // The transport's Host header appears exactly once, whatever the block holds.
    EXPECT_EQ(Count(echo.headers, "Host"), 1);
    // A body, even an empty one, needs its length; a GET has none.
    const Headers length = {{"Content-Length", "0"}};
    // Content-Length is collected on its own: a POST with no body must still send "0", any GET
    // none at all.
    Headers lengths;
    for (const auto& header : echo.headers) {
      if (header.first == "Content-Length") lengths.push_back(header);
    }
    EXPECT_EQ(lengths, c.method == 1 ? length : Headers{});
  }
}

TEST(HttpRequestTest, EveryMethodNumberSendsItsVerb) {
  // Index i is the verb expected for method number i, from 0 (GET) to 7 (CONNECT).
  const char* verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  for (int method = 0; method < 8; ++method) {
    SCOPED_TRACE(verbs[method]);
    std::size_t mark = Service().LoggedCount();
    HttpOptions options = OptionsFor("/echo");
    options.Method = static_cast<HttpMethod>(method);
    // Silence is capped at 5 s, so a verb the service leaves unanswered still lets the loop go on.
    options.TimeoutSeconds = 5;
    HttpRequest(options);
    // The service's log is read instead of the echo body, since a HEAD answer carries no body.
    std::vector<LoggedRequest> logged = Service().LoggedRequests(mark);
    // Exactly one logged request per call: no verb is retried or sent twice.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].method, verbs[method]);
    EXPECT_EQ(logged[0].path, "/echo");
    // The default Referer is sent for every verb, not only for GET.
    EXPECT_EQ(logged[0].HeaderValues("Referer"), std::vector<std::string>{options.Url});
  }
}

TEST(HttpRequestTest, CookieHeaderComesFirstWhenPresentEvenEmpty) {
  struct Case {
    const char* name;
    std::optional<Text> cookies;
    Headers expected_front;
  };
  // An absent optional sends no Cookie header; an engaged but empty one still sends "Cookie:" with
  // an empty value; either way it comes before Accept.
  const Case cases[] = {
      {"absent", std::nullopt, {{"Accept", "*/*"}}},
      {"empty", Text(""), {{"Cookie", ""}, {"Accept", "*/*"}}},
      {"list", Text("a=1; b=2"), {{"Cookie", "a=1; b=2"}, {"Accept", "*/*"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpOptions options = OptionsFor("/echo");
    options.Cookies = c.cookies;
    Headers sent = WithoutTransport(ParseEcho(HttpRequest(options)).headers);
    ASSERT_GE(sent.size(), c.expected_front.size());
    EXPECT_EQ(Headers(sent.begin(), sent.begin() + c.expected_front.size()), c.expected_front);
    EXPECT_EQ(Count(sent, "Cookie"), c.cookies.has_value() ? 1 : 0);
  }
}

TEST(HttpRequestTest, BodyBytesWinOverBodyText) {
  HttpOptions options = OptionsFor("/echo");
  options.Method = HttpMethod::kPost;
  options.BodyText = "text body";
  // The bytes include a NUL and two bytes above 0x7F, so the echo shows that they are sent
  // unchanged and not cut at the NUL.
  options.BodyBytes = {'b', 0, 'y', 0xD6, 0xD0};
  Echo echo = ParseEcho(HttpRequest(options));
  EXPECT_EQ(echo.body, std::string("b\0y\xD6\xD0", 5));
  EXPECT_EQ(Count(echo.headers, "Content-Length"), 1);

  // With BodyBytes cleared, BodyText is sent instead.
  options.Method = HttpMethod::kPut;
  options.BodyBytes.clear();
  echo = ParseEcho(HttpRequest(options));
  EXPECT_EQ(echo.request_line, "PUT /echo HTTP/1.1");
  EXPECT_EQ(echo.body, "text body");
  // Only a POST is given a content type by the rules; nothing else adds one.
  EXPECT_EQ(Count(echo.headers, "Content-Type"), 0);
}

TEST(HttpRequestTest, LargePostBodyIsSentWithoutWaitingForContinue) {
  HttpOptions options = OptionsFor("/echo");
  options.Method = HttpMethod::kPost;
  // The service reads form bodies only up to 8 KiB.
  options.HeaderBlock = "Content-Type: application/octet-stream";
  // 3 << 20 is 3,145,728 bytes; the whole body must arrive and no Expect header may have been sent
  // with it.
  options.BodyText = std::string(3 << 20, 'p');
  Echo echo = ParseEcho(HttpRequest(options));
  EXPECT_EQ(echo.body.size(), options.BodyText.size());
  EXPECT_EQ(Count(echo.headers, "Expect"), 0);
}

TEST(HttpRequestTest, ResponseHeadersStatusAndCookies) {
  // The set= values decode to "a=1; path=/", "gone=deleted; Max-Age=0" and "b=2", one Set-Cookie
  // header each.
  HttpOptions options = OptionsFor(
      "/cookies?set=a%3D1%3B%20path%3D%2F&set=gone%3Ddeleted%3B%20Max-Age%3D0&set=b%3D2");
  HttpResult result;
  HttpRequest(options, &result);
  EXPECT_EQ(result.Status, 200);
  EXPECT_EQ(BytesToText(result.Body), "cookies");
  // ResponseHeaders hold the header lines without the status line and do not end in a newline.
  EXPECT_EQ(result.ResponseHeaders.find("HTTP/"), std::string::npos);
  EXPECT_NE(result.ResponseHeaders.find("Set-Cookie: a=1; path=/\r\n"), std::string::npos);
  EXPECT_NE(result.ResponseHeaders.find("Content-Length: 7"), std::string::npos);
  EXPECT_NE(result.ResponseHeaders.substr(result.ResponseHeaders.size() - 1), "\n");
  // ResponseCookies keep only each name=value pair, in the order received, with the attributes
  // dropped.
  EXPECT_EQ(result.ResponseCookies, "a=1; gone=deleted; b=2");

  // When merged with the request's cookies, the response's values win (b=2 over b=9), a cookie
  // whose value is "deleted" is removed from both, and request-only pairs (x=1) are appended
  // after.
  options.Cookies = "x=1; b=9; gone=1";
  HttpRequest(options, &result);
  EXPECT_EQ(result.ResponseCookies, "a=1; b=2; x=1");

  // Without merging only the response's pairs are listed, "gone=deleted" included.
  options.MergeCookies = false;
  HttpRequest(options, &result);
  EXPECT_EQ(result.ResponseCookies, "a=1; gone=deleted; b=2");
}

TEST(HttpRequestTest, ErrorStatusStillGivesBodyAndHeaders) {
  HttpResult result;
  // An error status still counts as a full exchange: body and headers are returned, with the cause
  // set to kHttpErrorStatus.
  HttpRequest(OptionsFor("/status/404"), &result);
  EXPECT_EQ(result.Status, 404);
  EXPECT_EQ(BytesToText(result.Body), "status 404");
  EXPECT_NE(result.ResponseHeaders, "");
  EXPECT_EQ(result.Error.cause, FailureCause::kHttpErrorStatus);

  // The same result object is reused: a good call must reset both the cause and the message.
  HttpRequest(OptionsFor("/echo"), &result);
  EXPECT_EQ(result.Status, 200);
  EXPECT_EQ(result.Error.cause, FailureCause::kNone);
  EXPECT_EQ(result.Error.message, "");
}

TEST(HttpRequestTest, RedirectsAreFollowedUnlessDisabled) {
  HttpOptions options = OptionsFor("/redirect?to=%2Fecho%3Fhop%3D1");
  HttpResult result;
  // The redirect is followed to its target, and the headers returned are those of the final page.
  Echo echo = ParseEcho(HttpRequest(options, &result));
  EXPECT_EQ(result.Status, 200);
  EXPECT_EQ(echo.request_line, "GET /echo?hop=1 HTTP/1.1");
  // The headers of the redirect response itself are not handed back.
  EXPECT_EQ(result.ResponseHeaders.find("Location"), std::string::npos);

  // With redirects off, the 302 itself is the answer, with its own body and Location header.
  options.DisableRedirects = true;
  HttpRequest(options, &result);
  EXPECT_EQ(result.Status, 302);
  EXPECT_EQ(BytesToText(result.Body), "redirect");
  EXPECT_NE(result.ResponseHeaders.find("Location: /echo?hop=1"), std::string::npos);
}

TEST(HttpRequestTest, RedirectChainNamesEveryAddressOnTheWay) {
  const std::string base = Service().base_url();
  HttpResult result;
  // Two hops, the second one relative, then the final page.
  HttpRequest(
      OptionsFor("/redirect?to=" + std::string("%2Fredirect%3Fto%3D%252Fecho%253Fhop%253D2")),
      &result);
  EXPECT_EQ(result.Status, 200);
  EXPECT_EQ(result.RedirectChain,
            (std::vector<Text>{base + "/redirect?to=%2Fredirect%3Fto%3D%252Fecho%253Fhop%253D2",
                               base + "/redirect?to=%2Fecho%3Fhop%3D2", base + "/echo?hop=2"}));

  // A redirect to where nothing answers still names its target.
  const std::string dead = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/static/x";
  HttpOptions options = OptionsFor("/redirect?to=" + UrlEncode(dead, true));
  options.TimeoutSeconds = 5;
  HttpRequest(options, &result);
  // The connection to the closed port is refused, so no status is set, yet the chain still ends
  // with the address that was tried.
  EXPECT_EQ(result.Status, 0);
  ASSERT_FALSE(result.RedirectChain.empty());
  EXPECT_EQ(result.RedirectChain.back(), dead);

  // Without redirects the chain is the address alone.
  HttpRequest(OptionsFor("/echo"), &result);
  EXPECT_EQ(result.RedirectChain, std::vector<Text>{base + "/echo"});
}

// A request that began on https never follows a redirect to http: nothing
// reaches the plain address (a listener there sees no connection), and the
// exchange ends with a cause of its own. Redirects between https addresses
// are followed as before (see above).
TEST(HttpRequestTest, ARedirectFromHttpsToHttpIsRefused) {
  // The listener is never accepted from; any connection made to it would wait in its queue, which
  // the poll below detects.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string plain = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  for (const std::string& target : {"http://" + plain + "/echo", "HTTP://" + plain + "/echo?x=1"}) {
    SCOPED_TRACE(target);
    HttpOptions options = OptionsFor("/redirect?to=" + UrlEncode(target, true));
    options.TimeoutSeconds = 2;
    HttpResult result;
    ExpectEmptyResults(HttpRequest(options, &result), result);
    // Comparing names makes a failing check print readable causes instead of enum values.
    EXPECT_EQ(FailureCauseName(result.Error.cause),
              FailureCauseName(FailureCause::kInsecureRedirect));
    EXPECT_NE(result.Error.message, "");
    // The chain holds the starting address and the refused target, and nothing after it.
    ASSERT_EQ(result.RedirectChain.size(), 2u);
    EXPECT_EQ(result.RedirectChain[0], options.Url);
  }
  pollfd pending{listener, POLLIN, 0};
  // A zero time-out polls without waiting; a result of 0 means no connection is queued on the
  // listener.
  EXPECT_EQ(poll(&pending, 1, 0), 0) << "a connection reached the plain address";
  close(listener);

  // A redirect to another scheme stays a bad address.
  HttpResult result;
  HttpRequest(OptionsFor("/redirect?to=ftp%3A%2F%2F127.0.0.1%2F"), &result);
  // A redirect to ftp: gives kBadAddress, not kInsecureRedirect.
  EXPECT_EQ(FailureCauseName(result.Error.cause), FailureCauseName(FailureCause::kBadAddress));
}

TEST(HttpRequestTest, BrokenExchangesGiveEmptyResults) {
  struct Case {
    const char* name;
    std::string url;
    FailureCause cause;
    // When false, no CA file is given, so the service's certificate cannot be verified.
    bool trust_service = true;
  };
  const std::string base = Service().base_url();
  const Case cases[] = {
      {"redirect loop", base + "/loop", FailureCause::kTooManyRedirects},
      {"redirect to a file address", base + "/redirect?to=file%3A%2F%2F%2Fetc%2Fpasswd",
       FailureCause::kBadAddress},
      {"redirect to another scheme", base + "/redirect?to=ftp%3A%2F%2F127.0.0.1%2F",
       FailureCause::kBadAddress},
      {"file address", "file:///etc/passwd", FailureCause::kBadAddress},
      {"scheme other than http", "ftp://127.0.0.1:" + std::to_string(Service().port()) + "/",
       FailureCause::kBadAddress},
      {"empty address", "", FailureCause::kBadAddress},
      {"refused connection", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo",
       FailureCause::kConnectionFailed},
      {"connection dropped in mid-body", base + "/cut?bytes=5000&after=1000",
       FailureCause::kConnectionLost},
      {"certificate of an unknown authority", base + "/echo", FailureCause::kCertificateNotTrusted,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpOptions options;
    options.Url = c.url;
    if (c.trust_service) options.CaFile = Service().ca_file();
    options.TimeoutSeconds = 5;
    // "y=deleted" lets the check below show that the cookie merge still runs on a failed exchange
    // and drops the deleted pair.
    options.Cookies = "x=1; y=deleted";
    HttpResult result;
    // Preset so the check sees that a failed call resets Status to 0.
    result.Status = 99;
    Bytes body = HttpRequest(options, &result);
    ExpectEmptyResults(body, result);
    EXPECT_EQ(FailureCauseName(result.Error.cause), FailureCauseName(c.cause));
    EXPECT_NE(result.Error.message, "");
    // The cookies are still worked out, from an empty header text; none of
    // them reaches the message.
    EXPECT_EQ(result.ResponseCookies, "x=1");
    EXPECT_EQ(result.Error.message.find("x=1"), std::string::npos) << result.Error.message;
  }
}

TEST(HttpRequestTest, UnreadableCaFileGivesEmptyResults) {
  HttpOptions options = OptionsFor("/echo");
  // A CA file that cannot be read makes the call end with kSetupFailed and the empty results.
  options.CaFile = Service().ca_file() + ".missing";
  HttpResult result;
  ExpectEmptyResults(HttpRequest(options, &result), result);
  EXPECT_EQ(result.Error.cause, FailureCause::kSetupFailed);
}

TEST(HttpRequestTest, SilenceLongerThanTheTimeOutEndsTheExchange) {
  // The service stays silent for 3 s, longer than the 1 s silence the time-out allows.
  HttpOptions options = OptionsFor("/delay?ms=3000");
  options.TimeoutSeconds = 1;
  HttpResult result;
  auto start = Clock::now();
  ExpectEmptyResults(HttpRequest(options, &result), result);
  auto elapsed = Clock::now() - start;
  EXPECT_EQ(result.Error.cause, FailureCause::kTimedOut);
  // At least the time-out itself, with 50 ms of slack for clock granularity.
  EXPECT_GE(elapsed, std::chrono::milliseconds(950));
  EXPECT_LT(elapsed, std::chrono::seconds(10));  // only catches a hang
}

TEST(HttpRequestTest, SlowButSteadyAnswerOutlastsTheTimeOut) {
  // Eight bytes 300 ms apart take over two seconds, but the line is never
  // silent for a whole second.
  HttpOptions options = OptionsFor("/drip?ms=300&bytes=8");
  // TimeoutSeconds bounds each silence, not the whole exchange, so this answer completes.
  options.TimeoutSeconds = 1;
  HttpResult result;
  HttpRequest(options, &result);
  EXPECT_EQ(result.Status, 200);
  EXPECT_EQ(BytesToText(result.Body), "dddddddd");
}

TEST(HttpRequestTest, TotalTimeBoundStopsADrippingServer) {
  // Twenty bytes 400 ms apart take about 8 s; MaxTransferSeconds bounds the whole transfer, so the
  // call ends after about 1 s even though bytes keep arriving.
  HttpOptions options = OptionsFor("/drip?ms=400&bytes=20");
  options.MaxTransferSeconds = 1;
  HttpResult result;
  auto start = Clock::now();
  ExpectEmptyResults(HttpRequest(options, &result), result);
  EXPECT_EQ(result.Error.cause, FailureCause::kTimedOut);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));  // only catches a hang
}

TEST(HttpRequestTest, BodiesOverTheBoundGiveEmptyResults) {
  // One body announces its length (5000 bytes), the other is chunked with none (200000 bytes);
  // both must be refused once they pass 4096 bytes.
  for (const char* path : {"/large?bytes=5000", "/large?bytes=200000&chunked=1"}) {
    SCOPED_TRACE(path);
    HttpOptions options = OptionsFor(path);
    options.MaxBodyBytes = 4096;
    HttpResult result;
    ExpectEmptyResults(HttpRequest(options, &result), result);
    EXPECT_EQ(result.Error.cause, FailureCause::kResponseTooLarge);

    // With a 1 MiB bound both bodies come through whole.
    options.MaxBodyBytes = 1 << 20;
    HttpRequest(options, &result);
    EXPECT_EQ(result.Status, 200);
    EXPECT_GT(result.Body.size(), 4096u);
  }
}

TEST(HttpRequestTest, StopEndsASilentExchangeAtOnce) {
  std::stop_source stop;
  HttpOptions options = OptionsFor("/delay?ms=30000");
  options.Stop = stop.get_token();
  HttpResult result;
  // The stop is requested from another thread 300 ms in, while the service is still silent.
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.request_stop();
  });
  auto start = Clock::now();
  Bytes body = HttpRequest(options, &result);
  auto elapsed = Clock::now() - start;
  stopper.join();
  ExpectEmptyResults(body, result);
  EXPECT_EQ(result.Error.cause, FailureCause::kStopped);
  // At least 250 ms shows that the exchange ran until the stop and not shorter; the 3 s upper
  // bound is far below the 30 s delay.
  EXPECT_GE(elapsed, std::chrono::milliseconds(250));
  EXPECT_LT(elapsed, std::chrono::seconds(3));  // only catches a hang
}

TEST(HttpRequestTest, StopAlreadyRequestedSendsNothing) {
  std::stop_source stop;
  // Requested before the call, so HttpRequest must end with kStopped without sending anything.
  stop.request_stop();
  HttpOptions options = OptionsFor("/echo");
  options.Stop = stop.get_token();
  std::size_t mark = Service().LoggedCount();
  HttpResult result;
  ExpectEmptyResults(HttpRequest(options, &result), result);
  EXPECT_EQ(result.Error.cause, FailureCause::kStopped);
  EXPECT_TRUE(Service().LoggedRequests(mark).empty());
}

TEST(HttpRequestTest, SharedClientReusesItsConnectionOthersDoNot) {
  // Makes two calls and returns the service's connection ids for them; (0, -1) differ, so a
  // missing request cannot pass the shared-client check.
  auto connections_of_two_calls = [](HttpClient* client) {
    std::size_t mark = Service().LoggedCount();
    for (int i = 0; i < 2; ++i) {
      HttpOptions options = OptionsFor("/echo");
      options.Client = client;
      HttpResult result;
      HttpRequest(options, &result);
      EXPECT_EQ(result.Status, 200);
    }
    std::vector<LoggedRequest> logged = Service().LoggedRequests(mark);
    EXPECT_EQ(logged.size(), 2u);
    return logged.size() == 2 ? std::make_pair(logged[0].connection, logged[1].connection)
                              : std::make_pair(0, -1);
  };
  HttpClient client;
  auto shared = connections_of_two_calls(&client);
  EXPECT_EQ(shared.first, shared.second);
  // Without a client each call opens its own connection.
  auto separate = connections_of_two_calls(nullptr);
  EXPECT_NE(separate.first, separate.second);
}

TEST(HttpRequestTest, SharedClientDoesNotLendTrustToALaterCall) {
  HttpClient client;
  HttpOptions trusted = OptionsFor("/echo");
  trusted.Client = &client;
  HttpResult result;
  HttpRequest(trusted, &result);
  ASSERT_EQ(result.Status, 200);

  // The connection is still open, but it was accepted through the extra CA
  // file, which this call does not trust.
  HttpOptions untrusted = trusted;
  // An empty CaFile removes the service's CA, so this call must fail even though the shared client
  // still holds the connection that the first call verified.
  untrusted.CaFile = "";
  ExpectEmptyResults(HttpRequest(untrusted, &result), result);
}

TEST(HttpRequestTest, ProxyGetsBasicAuthorizationAndTheServerDoesNot) {
  // The service stands in for an HTTPS proxy: a plain-http address is asked
  // of the proxy in full, so the proxy's own headers are visible in its log.
  struct Case {
    const char* name;
    Text user;
    bool basic_auth;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"user and password", "user", true, {"Basic " + Base64Encode(TextToBytes("user:pa:ss"))}},
      {"basic authorization off", "user", false, {}},
      {"no user", "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpOptions options;
    // A name under .invalid cannot be resolved, so the request can only succeed through the proxy.
    options.Url = "http://origin.invalid/echo";
    options.Proxy = Service().base_url();
    options.ProxyUser = c.user;
    // A password containing a colon: the Basic credential is "user:pa:ss", base64-encoded as it
    // stands.
    options.ProxyPassword = "pa:ss";
    options.ProxyBasicAuth = c.basic_auth;
    options.CaFile = Service().ca_file();
    std::size_t mark = Service().LoggedCount();
    HttpResult result;
    HttpRequest(options, &result);
    EXPECT_NE(result.Status, 0);
    std::vector<LoggedRequest> logged = Service().LoggedRequests(mark);
    ASSERT_EQ(logged.size(), 1u);
    // A plain-http address is asked of the proxy in absolute form, so the logged path is the whole
    // URL.
    EXPECT_EQ(logged[0].path, "http://origin.invalid/echo");
    // With no user, no Proxy-Authorization is sent even when basic authorization is on.
    EXPECT_EQ(logged[0].HeaderValues("Proxy-Authorization"), c.expected);
    EXPECT_TRUE(logged[0].HeaderValues("Proxy-Connection").empty());
    EXPECT_EQ(logged[0].HeaderValues("Host"), std::vector<std::string>{"origin.invalid"});
  }
}

TEST(HttpRequestTest, ConcurrentCallsShareNothing) {
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the threads need no lock.
  std::vector<std::string> bodies(4);
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([i, &bodies] {
      HttpOptions options = OptionsFor("/echo?n=" + std::to_string(i));
      // A different cookie per thread, so state carried over from one call to another could show
      // up in the request line or fail the exchange.
      options.Cookies = "n=" + std::to_string(i);
      bodies[i] = ParseEcho(HttpRequest(options)).request_line;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bodies[i], "GET /echo?n=" + std::to_string(i) + " HTTP/1.1");
  }
}

}  // namespace
}  // namespace articlecheck

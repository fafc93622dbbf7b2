// The pure parts of HttpRequest: header lines, the default header rules,
// Base64 and the header lists handed to libcurl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bytes.h"
#include "web/base64.h"
#include "web/default_headers.h"
#include "web/header_line.h"
#include "web/wire_headers.h"

namespace articlecheck {
namespace {

using Lines = std::vector<std::string>;

// kUrl is passed to CompleteHeaderBlock and comes back unchanged as the default Referer line.
const char kUrl[] = "https://example.test/p?q=1";
// The expected default lines, in the order CompleteHeaderBlock appends them; kForm is added only
// for a POST.
const char kAccept[] = "Accept: */*";
const char kReferer[] = "Referer: https://example.test/p?q=1";
const char kLanguage[] = "Accept-Language: zh-cn";
const char kAgent[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
const char kForm[] = "Content-Type: application/x-www-form-urlencoded";

// Joins with CR LF between the lines and none after the last, the layout of the header blocks
// under test.
std::string Join(const Lines& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;
  return joined;
}

// Trace: one byte gives two characters and "==", two bytes give three characters and "=", and
// three bytes give four characters with no padding.
TEST(Base64EncodeTest, PadsShortGroups) {
  EXPECT_EQ(Base64Encode({}), "");
  EXPECT_EQ(Base64Encode(TextToBytes("M")), "TQ==");
  EXPECT_EQ(Base64Encode(TextToBytes("Ma")), "TWE=");
  EXPECT_EQ(Base64Encode(TextToBytes("Man")), "TWFu");
  EXPECT_EQ(Base64Encode(TextToBytes("user:pass")), "dXNlcjpwYXNz");
  // Every byte value goes through: the last characters of the alphabet.
  EXPECT_EQ(Base64Encode(Bytes{0xFB, 0xFF, 0xBF, 0x00}), "+/+/AA==");
}

// The cases show the split at the first colon, which leaves later colons in the value. A line
// without a colon gives an empty name and an empty value. The two-byte padding around both the
// name and the value is trimmed.
TEST(HeaderLineTest, SplitsAtTheFirstColonAndTrims) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"Accept: */*", "Accept", "*/*"},
      {"  Name  :  a: b  ", "Name", "a: b"},
      {"Empty:", "Empty", ""},
      {": value", "", "value"},
      {"no colon", "", ""},
      {"", "", ""},
      {"\xA1\xA1Wide\xA1\xA1:\xA1\xA1v\xA1\xA1", "Wide", "v"},
      // 0xB0 0x3A is one two-byte character: its second byte is no colon.
      {"N\xB0\x3Ax: v", "N\xB0\x3Ax", "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(HeaderName(c.line), c.name);
    EXPECT_EQ(HeaderValue(c.line), c.value);
  }
}

// Methods 0 to 7 map to the listed verbs, and any value outside that range, below or above, falls
// back to GET.
TEST(HttpVerbTest, TableAndFallback) {
  const char* verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  for (int method = 0; method < 8; ++method) EXPECT_STREQ(HttpVerb(method), verbs[method]);
  EXPECT_STREQ(HttpVerb(-1), "GET");
  EXPECT_STREQ(HttpVerb(8), "GET");
  EXPECT_STREQ(HttpVerb(9), "GET");
}

// The cases show that names are matched case-sensitively, yet a name found anywhere, even inside
// another header's value, counts as present. A POST rewrites an existing content-type to
// Content-Type rather than adding a second one. A trailing CR LF leaves an empty line before the
// appended defaults.
TEST(CompleteHeaderBlockTest, RulesAppendWhatTheBlockLacks) {
  struct Case {
    const char* name;
    std::string block;
    bool post;
    std::string expected;
  };
  const Case cases[] = {
      {"empty GET block", "", false, Join({kAccept, kReferer, kLanguage, kAgent})},
      {"empty POST block", "", true, Join({kAccept, kReferer, kLanguage, kAgent, kForm})},
      {"small-letter accept does not count", "accept: text/html", false,
       Join({"accept: text/html", kAccept, kReferer, kLanguage, kAgent})},
      {"a name inside a value counts", "X: User-Agent: y", false,
       Join({"X: User-Agent: y", kAccept, kReferer, kLanguage})},
      {"all present", "Accept: a\r\nReferer: r\r\nAccept-Language: l\r\nUser-Agent: u", false,
       "Accept: a\r\nReferer: r\r\nAccept-Language: l\r\nUser-Agent: u"},
      {"POST content-type renamed, not added twice", "content-type: text/plain", true,
       Join({"Content-Type: text/plain", kAccept, kReferer, kLanguage, kAgent})},
      {"GET keeps a small-letter content-type", "content-type: text/plain", false,
       Join({"content-type: text/plain", kAccept, kReferer, kLanguage, kAgent})},
      {"block ending in CR LF gives an empty line", "A: 1\r\n", false,
       "A: 1\r\n\r\n" + Join({kAccept, kReferer, kLanguage, kAgent})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompleteHeaderBlock(c.block, kUrl, c.post), c.expected);
  }
}

// The expected order is the Cookie line, then the block's valid lines, then a bare "Name:" for
// each of Accept, Content-Type and Expect the block lacks, which tells libcurl to send none of its
// own. "Name;" makes libcurl send that header with an empty value. A cookie list containing CR LF
// is dropped whole, and a line with a lone LF is refused.
TEST(ServerHeaderListTest, CookieFirstValidLinesThenSuppressions) {
  struct Case {
    const char* name;
    std::string block;
    std::optional<Text> cookies;
    Lines expected;
  };
  const Case cases[] = {
      {"defaults",
       Join({kAccept, kReferer}),
       std::nullopt,
       {kAccept, kReferer, "Content-Type:", "Expect:"}},
      {"empty cookie list is sent empty",
       kAccept,
       Text(""),
       {"Cookie;", kAccept, "Content-Type:", "Expect:"}},
      {"cookie list",
       kAccept,
       Text("a=1; b=2"),
       {"Cookie: a=1; b=2", kAccept, "Content-Type:", "Expect:"}},
      {"cookie list that would start a new line is dropped",
       kAccept,
       Text("a=1\r\nX: y"),
       {kAccept, "Content-Type:", "Expect:"}},
      {"no Accept line: libcurl's own is suppressed",
       "X-Accept: 1",
       std::nullopt,
       {"X-Accept: 1", "Accept:", "Content-Type:", "Expect:"}},
      {"a name in other case counts as present",
       "accept: x\r\ncontent-type: y\r\nexpect: z",
       std::nullopt,
       {"accept: x", "content-type: y", "expect: z"}},
      {"empty lines, missing or broken names are left out",
       "\r\nno colon\r\n: v\r\nBad Name: x\r\nN\xB0\x3A: x\r\nOk: 1",
       std::nullopt,
       {"Ok: 1", "Accept:", "Content-Type:", "Expect:"}},
      {"empty and blank values become empty headers",
       "E:\r\nT: \t",
       std::nullopt,
       {"E;", "T;", "Accept:", "Content-Type:", "Expect:"}},
      {"a lone LF inside a value is refused",
       "A: 1\nInjected: 2\r\nB: 3",
       std::nullopt,
       {"B: 3", "Accept:", "Content-Type:", "Expect:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ServerHeaderList(c.block, c.cookies), c.expected);
  }
}

// The Authorization line is sent only when the flag is set and the user is non-empty; an empty
// password still encodes "user:". "Proxy-Connection:" is always listed, so libcurl sends none of
// its own.
TEST(ProxyHeaderListTest, BasicAuthorizationOnlyWithAUser) {
  EXPECT_EQ(ProxyHeaderList("user", "pass", true),
            (Lines{"Proxy-Authorization: Basic dXNlcjpwYXNz", "Proxy-Connection:"}));
  EXPECT_EQ(ProxyHeaderList("user", "", true),
            (Lines{"Proxy-Authorization: Basic dXNlcjo=", "Proxy-Connection:"}));
  EXPECT_EQ(ProxyHeaderList("user", "pass", false), Lines{"Proxy-Connection:"});
  EXPECT_EQ(ProxyHeaderList("", "pass", true), Lines{"Proxy-Connection:"});
}

}  // namespace
}  // namespace articlecheck

/*
 * Tests the pieces that build and read search requests. These are the fixed header block and the
 * two query URLs, the lid token taken from a search page, and the article-address and fetchability
 * checks on candidate URLs. They also cover the conversion of a GBK address into what is sent and
 * the reading of a JSON result list. ResultListUrl takes a lid of the kind ExtractLid returns, and
 * the URLs read from a result list are the kind IsArticleUrl and IsFetchableUrl judge. Every check
 * is table-driven or a direct comparison, with SCOPED_TRACE naming the failing input.
 */
#include "check/search_requests.h"

#include <gtest/gtest.h>

#include "check/article_address.h"
#include "data/charset_codec.h"
#include "data/json_document.h"
#include "web/request_address.h"

namespace articlecheck {
namespace {

TEST(SearchAddressTest, HeaderBlockIsSevenFixedLines) {
  // The lines are joined by CRLF with none after the last one, and the host goes in unchanged,
  // port included.
  EXPECT_EQ(SearchHeaderBlock("m.example:8443"),
            "Host: m.example:8443\r\n"
            "Connection: keep-alive\r\n"
            "Cache-Control: max-age=0\r\n"
            "Upgrade-Insecure-Requests: 1\r\n"
            "User-Agent: Mozilla/5.0 (iPhone; CPU iPhone OS 11_0 like Mac OS X) "
            "AppleWebKit/604.1.38 (KHTML, like Gecko) Version/11.0 Mobile/15A372 Safari/604.1\r\n"
            "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,"
            "image/apng,*/*;q=0.8\r\n"
            "Accept-Language: zh-CN,zh;q=0.9");
}

TEST(SearchAddressTest, SentenceIsUtf8PercentEncodedAndLidAppendedAsItIs) {
  // The sentence is GBK: '-' and '.' stay as they are, the space becomes %20, and the final GBK
  // character is converted to UTF-8 before percent-encoding, which gives three %XX groups.
  const Text sentence = "ab-1.2 x" + Utf8ToGbk("中");
  EXPECT_EQ(SearchPageUrl("h", sentence),
            "https://h/sf/vsearch?pd=realtime&from=844b&atn=index&tn=vsearch&ss=100&t_it=1&sa=tb&"
            "rsv_sug4=3664&inputT=3660&word=ab-1.2%20x%E4%B8%AD");
  // The lid is appended raw, so '%' and '&' in it are not escaped; an empty lid still leaves a
  // bare 'lid=' at the end.
  EXPECT_EQ(ResultListUrl("h", sentence, "a%b&c"),
            "https://h/sf/vsearch?word=ab-1.2%20x%E4%B8%AD&pd=realtime&tn=vsearch&pn=0&sa=vs_tab&"
            "mod=5&p_type=1&data_type=json&atn=index&lid=a%b&c");
  EXPECT_EQ(ResultListUrl("h", "abc", ""),
            "https://h/sf/vsearch?word=abc&pd=realtime&tn=vsearch&pn=0&sa=vs_tab&mod=5&p_type=1&"
            "data_type=json&atn=index&lid=");
}

TEST(SearchAddressTest, LidLiesBetweenTheMarkers) {
  struct Case {
    const char* page;
    const char* lid;
  } const cases[] = {
      {"<a href=\"/x?a=1&amp;lid=9f8e7d&amp;pn=0\">", "9f8e7d"},
      {"lid=first&amp;lid=second&amp;", "first"},
      {"<a href=\"/x?lid=9f8e7d\">no entity after it</a>", ""},
      {"no token here &amp;", ""},
      {"lid=&amp;", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(ExtractLid(c.page), c.lid);
  }
}

// What a worker downloads passes both rules: the article address rule
// (its own table in article_address_test.cpp) and this one, which keeps out
// what must never be sent.
TEST(SearchAddressTest, ArticleAddressesAndWhatMayBeFetched) {
  // The two columns are independent. A URL can be an article address yet not fetchable, as with
  // CR, LF, tab or space after the id. The reverse also happens, as with a link on another host
  // that only mentions the article path in its query.
  const Text host = "bjh.example";
  struct Case {
    const char* url;
    bool article;
    bool fetchable;
  } const cases[] = {
      {"https://bjh.example/s?id=1", true, true},
      {"http://bjh.example/s?id=1&x=2", true, true},
      {"HTTPS://bjh.example/s?id=1", true, true},
      {"https://other.example/r?u=bjh.example/s?id=1", false, true},  // another host
      {"https://BJH.example/s?id=1", true, true},                     // host names fold
      {"https://bjh.example/s?ID=1", false, true},
      {"", false, false},
      {"ftp://bjh.example/s?id=1", false, false},
      {"file:///etc/passwd#bjh.example/s?id=1", false, false},
      {"https://bjh.example/s?id=1\r\nX-Injected: 1", true, false},
      {"https://bjh.example/s?id=1\nX: 1", true, false},
      {"https://bjh.example/s?id=1\t", true, false},
      // Refused by the URL parser of the requests: never requested either.
      {"https://[bjh.example/s?id=1", false, false},
      {"https://bjh.example:99999/r?u=bjh.example/s?id=1", false, false},
      {"https://bjh.example/s?id=1 2", true, false},
      // Characters outside ASCII are sent percent-encoded, so they pass.
      {"https://bjh.example/s?id=1&t=\xD6\xD0", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsArticleUrl(c.url, host), c.article);
    // Fetchable needs an http or https scheme, in any case, and a URL the request parser accepts:
    // an unclosed bracket or port 99999 fails. No control character or space may appear in it.
    EXPECT_EQ(IsFetchableUrl(c.url), c.fetchable);
  }
}

// Only bytes outside ASCII change: each GBK character goes out as percent-encoded UTF-8, in the
// host as in the query. The existing escape %41 and the plain space are left exactly as written.
TEST(RequestAddressTest, CharactersOutsideAsciiGoOutAsABrowserSendsThem) {
  struct Case {
    Text address;  // GBK
    const char* sent;
  } const cases[] = {
      {"https://bjh.example/s?id=1&a=%41 b", "https://bjh.example/s?id=1&a=%41 b"},
      {"https://bjh.example/s?id=1&t=" + Utf8ToGbk("中文"),
       "https://bjh.example/s?id=1&t=%E4%B8%AD%E6%96%87"},
      {"https://" + Utf8ToGbk("例子") + ".example/s?id=1",
       "https://%E4%BE%8B%E5%AD%90.example/s?id=1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(RequestAddress(c.address), c.sent);
  }
}

TEST(ResultListTest, CountAndAddressesByZeroBasedIndex) {
  JsonDocument document;
  std::string json = R"({"data":{"list":[)";
  for (int i = 0; i < 11; ++i) {
    if (i > 0) json += ",";
    // Eleven entries, u0 through u10, keyed by titleurl, except entry 3, which has only a url key.
    // ResultUrl reads titleurl alone, so it returns empty for index 3 and for the out-of-range
    // index 11.
    json += i == 3 ? R"({"url":"u3"})" : R"({"titleurl":"u)" + std::to_string(i) + R"("})";
  }
  json += "]}}";
  ASSERT_TRUE(document.Parse(json));
  EXPECT_TRUE(IsResultList(document));
  EXPECT_EQ(ResultCount(document), 11);
  EXPECT_EQ(ResultUrl(document, 0), "u0");
  EXPECT_EQ(ResultUrl(document, 10), "u10");
  EXPECT_EQ(ResultUrl(document, 3), "");  // an entry without titleurl
  EXPECT_EQ(ResultUrl(document, 11), "");

  // Only an array counts as an answered search; an object in its place still
  // has members to count, but none of them yields an address.
  struct Case {
    const char* json;
    bool list;
    int count;
  } const cases[] = {
      {R"({"data":{"list":[]}})", true, 0},
      {R"({"errno":1001,"data":{}})", false, 0},
      {R"({"data":{"list":{"a":1}}})", false, 1},
      {"<html>not json</html>", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    document.Parse(c.json);
    EXPECT_EQ(IsResultList(document), c.list);
    EXPECT_EQ(ResultCount(document), c.count);
    EXPECT_EQ(ResultUrl(document, 0), "");
  }
}

}  // namespace
}  // namespace articlecheck

// The article address rule: only the article host's own article pages
// count, whatever else a result list names.
#include "check/article_address.h"

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

struct Case {
  const char* url;
  bool article;
};

void ExpectAll(const char* host, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(host) + "  " + c.url);
    EXPECT_EQ(IsArticleUrl(c.url, host), c.article);
  }
}

TEST(ArticleAddressTest, TheArticleHostsOwnArticlePagesCount) {
  ExpectAll("bjh.example", {
                               {"https://bjh.example/s?id=1", true},
                               {"http://bjh.example/s?id=1", true},
                               {"hTTpS://BJH.Example/s?id=1", true},
                               {"https://bjh.example/s?id=1&from=list", true},
                               {"https://bjh.example/s?wfr=spider&id=1", true},
                               {"https://bjh.example/s?id=", true},
                               {"https://bjh.example/s?id=1#comments", true},
                               {"https://bjh.example/s?id=1#x@other.example", true},
                           });
}

TEST(ArticleAddressTest, OtherHostsCarryingTheMarkerDoNotCount) {
  ExpectAll("bjh.example", {
                               // The marker in another host's query, path or fragment.
                               {"https://localhost:8443/evil?copy=bjh.example/s?id=1", false},
                               {"https://other.example/s?id=1&from=bjh.example/s?id=1", false},
                               {"https://other.example/bjh.example/s?id=1", false},
                               {"https://other.example/#bjh.example/s?id=1", false},
                               // Hosts that merely begin or end like it.
                               {"https://bjh.example.evil.example/s?id=1", false},
                               {"https://evil-bjh.example/s?id=1", false},
                               {"https://xbjh.example/s?id=1", false},
                               {"https://bjh.example./s?id=1", false},
                               {"https://bjh%2Eexample/s?id=1", false},
                               {"https://bjh.example\\@evil.example/s?id=1", false},
                               {"https://bjh.example\\s?id=1", false},
                               // Other schemes, or none.
                               {"ftp://bjh.example/s?id=1", false},
                               {"file:///bjh.example/s?id=1", false},
                               {"//bjh.example/s?id=1", false},
                               {"bjh.example/s?id=1", false},
                               {"https:/bjh.example/s?id=1", false},
                               {" https://bjh.example/s?id=1", false},
                               {"", false},
                           });
}

TEST(ArticleAddressTest, AnAddressWithCredentialsIsNeverAnArticle) {
  ExpectAll("bjh.example", {
                               {"https://user:secret@bjh.example/s?id=1", false},
                               {"https://user@bjh.example/s?id=1", false},
                               {"https://@bjh.example/s?id=1", false},
                               {"https://bjh.example@bjh.example/s?id=1", false},
                               {"https://bjh.example:1@bjh.example/s?id=1", false},
                           });
}

TEST(ArticleAddressTest, OnlyThePathSWithAnIdParameterCounts) {
  ExpectAll("bjh.example", {
                               {"https://bjh.example/sx?id=1", false},
                               {"https://bjh.example/S?id=1", false},
                               {"https://bjh.example/s/?id=1", false},
                               {"https://bjh.example//s?id=1", false},
                               {"https://bjh.example/a/s?id=1", false},
                               {"https://bjh.example/s/../s?id=1", false},
                               {"https://bjh.example/%73?id=1", false},
                               {"https://bjh.example/s;x?id=1", false},
                               {"https://bjh.example?id=1", false},
                               {"https://bjh.example", false},
                               {"https://bjh.example/s", false},
                               {"https://bjh.example/s?", false},
                               {"https://bjh.example/s?ID=1", false},
                               {"https://bjh.example/s?id", false},
                               // "id=" only inside another parameter's value or name.
                               {"https://bjh.example/s?ref=id=1", false},
                               {"https://bjh.example/s?xid=1", false},
                               {"https://bjh.example/s?a=1;id=2", false},
                               // Only in the fragment: the query holds no id.
                               {"https://bjh.example/s#?id=1", false},
                               {"https://bjh.example/s?x=1#&id=1", false},
                           });
}

TEST(ArticleAddressTest, ThePortIsPartOfTheHost) {
  // A setting without a port admits no address that names one, not even the
  // scheme's own: the setting says exactly where articles live.
  ExpectAll("bjh.example", {
                               {"https://bjh.example:443/s?id=1", false},
                               {"http://bjh.example:80/s?id=1", false},
                               {"https://bjh.example:/s?id=1", false},
                               {"https://bjh.example:8443/s?id=1", false},
                           });
  ExpectAll("127.0.0.1:8443", {
                                  {"https://127.0.0.1:8443/s?id=1", true},
                                  {"http://127.0.0.1:8443/s?id=1", true},
                                  {"https://127.0.0.1/s?id=1", false},
                                  {"https://127.0.0.1:8444/s?id=1", false},
                                  {"https://127.0.0.1:08443/s?id=1", false},
                                  {"https://127.0.0.1:84430/s?id=1", false},
                                  {"https://localhost:8443/s?id=1", false},
                                  {"https://127.0.0.1:8443@localhost:8443/s?id=1", false},
                              });
  ExpectAll("[::1]:8443", {
                              {"https://[::1]:8443/s?id=1", true},
                              {"https://[::1]/s?id=1", false},
                              {"https://[::2]:8443/s?id=1", false},
                          });
  // No host setting, no article.
  ExpectAll("", {{"https://bjh.example/s?id=1", false}, {"https:///s?id=1", false}});
}

}  // namespace
}  // namespace articlecheck

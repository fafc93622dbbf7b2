// The documents the sample service answers with: the search page, the JSON
// result list, article pages and the pages of its error cases. Pure
// functions of their inputs; all output is UTF-8 (except where a page is
// meant to carry broken bytes).
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SEARCH_PAGES_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SEARCH_PAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "tools/sample_service/corpus.h"

namespace articlecheck::sample {

// The lid token of a search: 16 lower-case hex digits derived from the word,
// so the result list can tell whether the client took it from the right page.
std::string LidFor(std::string_view word);

// Every byte but ASCII letters, digits, '-', '.', '_' and '~' as "%XX".
std::string PercentEncode(std::string_view text);
// '&', '<', '>' and '"' as entities.
std::string HtmlEscape(std::string_view text);

// The search page for `word`. With `with_lid` its first link carries the
// token as "...&amp;lid=TOKEN&amp;pn=0..."; without it no "lid=" appears.
std::string SearchPage(std::string_view word, bool with_lid);

struct ResultListStyle {
  std::string host;            // host[:port] written into every address
  int count = 10;              // entries in all, article entries included
  bool http_articles = false;  // article addresses with "http://"
  bool with_titleurl = true;   // false: entries carry "url" instead
};

// The JSON result list: a non-article entry first, then each of `articles`
// followed by another non-article entry, then non-article entries up to
// `style.count`; everything past `style.count` entries is left out. Article
// addresses read "https://HOST/s?id=N".
std::string ResultListJson(std::string_view word, const std::vector<const CorpusArticle*>& articles,
                           const ResultListStyle& style);

// A result list of `count` article entries and nothing else, addressed
// "https://HOST/s?id=N" with distinct ids that depend on `word` (every word
// gets ids of its own, none of them a corpus article's).
std::string ManyArticlesJson(const std::string& host, std::string_view word, int count);

// A result list whose "data.list" holds arrays nested `depth` levels deep.
std::string DeepResultListJson(int depth);

// The answer to a result list request whose lid is not the one of its word.
std::string BadLidJson();

struct ArticleStyle {
  bool emoji = false;  // adds emoji and invalid UTF-8 bytes between paragraphs
  bool nul = false;    // a zero byte after the middle paragraph
  // The charset declaration in the page's head ("" none).
  std::string charset_meta = "<meta charset=\"utf-8\">";
};

// The article page: the title in <h1>, each paragraph in its own <p>.
std::string ArticlePage(const CorpusArticle& article, const ArticleStyle& style);

// The robot check page a search request is redirected to when blocked.
std::string VerifyPage();
// The page a search service answers a robot with instead of results: small,
// titled "百度安全验证", saying "网络不给力，请稍后重试" and loading its
// check script and style sheet from under "/static/captcha/".
std::string VerificationPage();
// A sign-in page ("登录" in its title), what a result list request gets once
// the session it belongs to has been signed out.
std::string LoginPage();

// A small HTML page for an error status ("404", "500").
std::string ErrorPage(int status);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SEARCH_PAGES_H_

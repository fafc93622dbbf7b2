/*
 * Builds every body the sample service sends for a search: the HTML search page, the JSON result
 * lists, article pages, and the robot-check, sign-in and error pages. LidFor ties the two search
 * requests together. SearchPage writes the word's token into its first link, and a caller can
 * compare the token that a result list request brings with LidFor of its word. ResultListJson
 * interleaves article entries from ArticleEntry with non-article entries from FillerEntry, and
 * every JSON answer built from values goes through Dump. Each function depends only on its
 * arguments.
 */
#include "tools/sample_service/search_pages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace articlecheck::sample {
namespace {

// The non-article results that a real list mixes in: videos, news pages of
// other sites, pictures. None of them carries the article marker "/s?id=".
nlohmann::json FillerEntry(const std::string& host, std::string_view word, int n,
                           bool with_titleurl) {
  static const char* const kPaths[] = {"/v?vid=", "/news?nid=", "/pic?pid="};
  static const char* const kTitles[] = {"相关视频", "相关资讯", "相关图片"};
  // kind cycles with n, so filler 0 is a video, 1 a news page, 2 a picture and 3 a video again;
  // the fixed-length token followed by n keeps each filler address of one list distinct.
  int kind = n % 3;
  std::string url = "https://" + host + kPaths[kind] + LidFor(word) + std::to_string(n);
  nlohmann::json entry = {{"title", kTitles[kind]}, {"source", "sample"}};
  // The key follows the style so that "url" can replace "titleurl" in every entry while the
  // address stays the same.
  entry[with_titleurl ? "titleurl" : "url"] = url;
  return entry;
}

nlohmann::json ArticleEntry(const std::string& host, const CorpusArticle& article,
                            const ResultListStyle& style) {
  std::string url =
      (style.http_articles ? "http://" : "https://") + host + "/s?id=" + std::to_string(article.id);
  nlohmann::json entry = {{"title", article.title}, {"source", "article"}};
  entry[style.with_titleurl ? "titleurl" : "url"] = url;
  return entry;
}

std::string Dump(const nlohmann::json& value) {
  // Compact output with no indentation. Non-ASCII text stays as raw UTF-8 because ensure_ascii is
  // false. The replace handler substitutes U+FFFD for invalid UTF-8 in titles instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Must match the meta tag inside kPageHead character for character, since ArticlePage searches for
// it there to swap in the style's charset declaration.
const char kUtf8Meta[] = "<meta charset=\"utf-8\">";
const char kPageHead[] =
    "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">";

}  // namespace

std::string LidFor(std::string_view word) {
  // FNV-1a, 64 bits: stable across runs and platforms, which std::hash is not.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : word) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits plus the terminator; %016llx pads with zeros, so the token is always
  // exactly 16 characters.
  char out[17];
  std::snprintf(out, sizeof(out), "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

std::string PercentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // For example, a space (0x20) becomes "%20". Each byte of a multi-byte UTF-8 character is
      // encoded on its own, so a three-byte character becomes nine characters.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Single quotes pass through unchanged, so the output suits element text and double-quoted
// attributes only.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string SearchPage(std::string_view word, bool with_lid) {
  std::string encoded = PercentEncode(word);
  std::string page = kPageHead;
  page += "<title>搜索结果</title></head><body>\n";
  // The tab link comes before anything that echoes the word, so the first
  // "lid=" of the page is always the token's.
  page += "<div class=\"tabs\"><a href=\"/sf/vsearch?word=" + encoded;
  if (with_lid) page += "&amp;lid=" + LidFor(word);
  page += "&amp;pn=0&amp;sa=vs_tab&amp;mod=5\">资讯</a> <a href=\"/sf/vsearch?word=" + encoded +
          "&amp;sa=vs_tab&amp;mod=1\">视频</a></div>\n";
  // The word is escaped for HTML rather than percent-encoded here, because it sits in an attribute
  // value, not in an address.
  page += "<form action=\"/sf/vsearch\"><input name=\"word\" value=\"" + HtmlEscape(word) +
          "\"><button>搜索</button></form>\n";
  page += "<div id=\"results\">正在加载……</div>\n</body></html>\n";
  return page;
}

std::string ResultListJson(std::string_view word, const std::vector<const CorpusArticle*>& articles,
                           const ResultListStyle& style) {
  nlohmann::json list = nlohmann::json::array();
  // Counts the filler entries made so far, giving each its own n and so its own kind and address.
  int fillers = 0;
  // Every push is guarded, so the list never exceeds style.count. With count 4 and three articles,
  // the list is filler, A1, filler, A2, and A3 is dropped. With count 0 it stays empty.
  auto room = [&] { return static_cast<int>(list.size()) < style.count; };
  if (room()) list.push_back(FillerEntry(style.host, word, fillers++, style.with_titleurl));
  for (const CorpusArticle* article : articles) {
    if (room()) list.push_back(ArticleEntry(style.host, *article, style));
    if (room()) list.push_back(FillerEntry(style.host, word, fillers++, style.with_titleurl));
  }
  while (room()) list.push_back(FillerEntry(style.host, word, fillers++, style.with_titleurl));
  // For a count of zero or more, the final loop has filled the list to exactly style.count
  // entries, so "total" matches the list's length.
  nlohmann::json answer = {{"errno", 0},
                           {"data", {{"list", std::move(list)}, {"total", style.count}}}};
  return Dump(answer);
}

std::string ManyArticlesJson(const std::string& host, std::string_view word, int count) {
  // 80,000 blocks of 10,000 ids from 100,000,000 on: far above any corpus id,
  // below the 1,000,000,000 the article route accepts.
  const unsigned long long block = std::stoull(LidFor(word), nullptr, 16) % 80000;
  const unsigned long long first = 100000000ull + block * 10000;
  nlohmann::json list = nlohmann::json::array();
  for (int k = 0; k < count; ++k) {
    list.push_back({{"title", "文章" + std::to_string(k + 1)},
                    {"source", "article"},
                    {"titleurl", "https://" + host + "/s?id=" + std::to_string(first + k)}});
  }
  return Dump({{"errno", 0}, {"data", {{"list", std::move(list)}, {"total", count}}}});
}

std::string DeepResultListJson(int depth) {
  std::string out = "{\"errno\":0,\"data\":{\"list\":";
  // Depth 3 gives "list":[[[]]]. The text is written directly, so no JSON value of that depth is
  // ever built in memory.
  out.append(depth, '[');
  out.append(depth, ']');
  out += "}}";
  return out;
}

std::string BadLidJson() { return Dump({{"errno", 1001}, {"errmsg", "invalid lid"}}); }

std::string ArticlePage(const CorpusArticle& article, const ArticleStyle& style) {
  std::string page = kPageHead;
  // Swaps the UTF-8 declaration for style.charset_meta; an empty string leaves the head with no
  // charset declaration at all.
  page.replace(page.find(kUtf8Meta), std::strlen(kUtf8Meta), style.charset_meta);
  page += "<title>" + HtmlEscape(article.title) + "</title></head><body>\n<h1>" +
          HtmlEscape(article.title) + (style.emoji ? " \xF0\x9F\x98\x80" : "") + "</h1>\n";
  // With 5 paragraphs, middle is 2, so the zero byte comes before the third paragraph; with one
  // paragraph, it comes before the only one.
  const std::size_t middle = article.paragraphs.size() / 2;
  for (std::size_t i = 0; i < article.paragraphs.size(); ++i) {
    // The explicit length of 9 keeps the zero byte; building the string from the literal alone
    // would stop at it.
    if (style.nul && i == middle) page += std::string("<p>\0</p>\n", 9);
    page += "<p>" + HtmlEscape(article.paragraphs[i]) + "</p>\n";
    if (style.emoji) {
      // Emoji are outside GBK and the bytes C3 28 and FF are not UTF-8 at all;
      // they stand between paragraphs, so every sentence stays whole.
      page += "<p>\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D \xC3\x28 \xFF</p>\n";
    }
  }
  page += "</body></html>\n";
  return page;
}

std::string VerifyPage() {
  std::string page = kPageHead;
  page +=
      "<title>安全验证</title></head><body>\n<p>网络不给力，请稍后重试。</p>\n"
      "<form action=\"/verify\" method=\"post\"><label>请输入验证码</label>"
      "<input name=\"code\"><button>提交</button></form>\n</body></html>\n";
  return page;
}

std::string VerificationPage() {
  std::string page = kPageHead;
  page +=
      "<title>百度安全验证</title>\n"
      "<link rel=\"stylesheet\" href=\"/static/captcha/css/check-2f1c.css\">\n"
      "<script src=\"/static/captcha/js/check-9a7e.js\" defer></script>\n"
      "<style>body{margin:0;font:14px sans-serif;color:#333}"
      ".panel{max-width:320px;margin:80px auto;text-align:center}"
      ".tip{font-size:16px;margin-bottom:12px}.retry{color:#36c}</style>\n"
      "</head><body>\n<div class=\"panel\">\n"
      "<p class=\"tip\">网络不给力，请稍后重试</p>\n"
      "<p>访问过于频繁，需要确认是本人在操作。</p>\n"
      "<div id=\"check-area\" data-scene=\"search\" data-token=\"0d5e3c\"></div>\n"
      "<p><a class=\"retry\" href=\"javascript:location.reload()\">重新加载</a></p>\n"
      "</div>\n</body></html>\n";
  return page;
}

std::string LoginPage() {
  std::string page = kPageHead;
  page +=
      "<title>登录 - 示例账号</title></head><body>\n"
      "<form action=\"/login\" method=\"post\"><h1>请先登录</h1>"
      "<label>账号 <input name=\"user\"></label><label>密码 <input name=\"pass\" "
      "type=\"password\"></label><button>登录</button></form>\n</body></html>\n";
  return page;
}

std::string ErrorPage(int status) {
  std::string page = kPageHead;
  // Any status other than 404 gets the "service unavailable" sentence, so 500 and 410 read the
  // same apart from the number.
  page += "<title>" + std::to_string(status) + "</title></head><body>\n<h1>" +
          std::to_string(status) + "</h1><p>" +
          (status == 404 ? "您访问的页面不存在。" : "服务暂时不可用，请稍后再试。") +
          "</p>\n</body></html>\n";
  return page;
}

}  // namespace articlecheck::sample

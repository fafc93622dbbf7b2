// The stand-in for the search service and the article platform.
//
//   GET /sf/vsearch?word=W               the search page: UTF-8 HTML whose first
//                                        link carries "&amp;lid=TOKEN&amp;",
//                                        TOKEN derived from W
//   GET /sf/vsearch?word=W&...&data_type=json&...&lid=TOKEN
//                                        the result list: {"errno":0,"data":
//                                        {"list":[{"title","titleurl"},...]}};
//                                        the corpus articles whose text holds
//                                        W, shortest first, mixed with entries
//                                        that are no article pages, --results
//                                        entries in all. A lid that is not W's
//                                        token gets {"errno":1001,...} without
//                                        a list.
//                                        With --shared-results N every list
//                                        names the first N articles of the
//                                        corpus (by id) whatever W is, the
//                                        way the result lists of one topic
//                                        overlap.
//   GET /sim/searches                    corpus mode (--simulate) only: the
//                                        searches answered so far, in all and
//                                        per case (Simulation::CountsJson)
//   GET /s?id=N                          article N of the corpus as HTML, one
//                                        <p> per paragraph; 404 when unknown
//   GET /sx, /evil                       404, except under lookalikeurls
//   GET /verify                          the robot check page
//   GET /static/captcha/check            the same page, where the
//                                        verificationredirect fault leads
//
// Addresses in the result list name the host as the request's Host header
// gave it, so the client's article marker "HOST:PORT/s?id=" finds them.
//
// Fault modes (--fault NAME, repeatable) and exactly what they change:
//
//   nolid         search page: the link carries no lid, so the client sends
//                 an empty one and the result list answers without a list
//   emptysearch   search page: status 200 with an empty body
//   lidnoamp      search page: the links write "&" as "&#38;", so "lid="
//                 is followed by the token but by no "&amp"
//   nonjson       result list: an HTML page with status 200
//   emptylist     result list: "data":{"list":[]}
//   notitleurl    result list: every entry has "url" instead of "titleurl"
//   httparticles  result list: article addresses begin with "http://"; the
//                 service speaks only HTTPS, so downloading them fails
//   huge          result list: 10,000 entries whatever --results says
//   hostileurls   result list: each article entry is replaced by addresses
//                 that hold the article marker but must never be fetched as
//                 they stand: the corpus file as a "file:" address, the
//                 article address followed by CR LF or LF and a header line,
//                 the address without a scheme, the article address with
//                 "&to=" the corpus file (under this fault /s answers a "to"
//                 parameter with a redirect there), and an article address
//                 of 6,000 bytes naming no article (id=0) with the marker
//                 again at its end
//   deep          result list: "list" is an array nested 100,000 levels deep
//   hugebytes     result list: about 60 MB, "list" holding 20,000,000 empty
//                 objects ("{}"), sent as it is made
//   fulllist      result list: "list" holding 87,000 empty objects, 261,029
//                 bytes: just within the 256 KiB a check takes in, and of all
//                 lists of that size about the costliest to parse
//   manyarticles  result list: 2,000 distinct article addresses
//                 "https://HOST/s?id=N" (the ids depend on the word, so every
//                 sentence's list names other pages) and nothing else; an
//                 article id the corpus lacks is then answered with a page
//                 that holds none of its text instead of 404
//   blocked       both search requests: 302 to "/verify", whose page asks
//                 "请输入验证码" (what a search service does to a robot)
//   verification  both search requests: status 200 with the verification
//                 page (titled "百度安全验证", about 1 KB)
//   verificationredirect
//                 both search requests: 302 to "/static/captcha/check?from=...",
//                 whose page is the plain robot check page of "blocked"
//   loginlist     result list: status 200 with a sign-in page ("登录" in its
//                 title) instead of JSON
//   slow          both search requests: answered after 6 seconds (articles
//                 and /verify at once); the wait ends early when the service
//                 stops
//   article500    articles: status 500 with an HTML error page
//   mute          articles: the request is read and never answered; the
//                 handler gives up after 60 seconds or when the service stops
//   drip          articles: the page's length is announced, then one byte
//                 goes out every 2 seconds until the client hangs up
//   redirectloop  articles: 302 to the same article with "&hop=K+1" added,
//                 for ever
//   reset         articles: the full Content-Length is announced, half the
//                 body is written, then the connection is closed
//   bigarticle    articles: the page is padded to 50 MiB with paragraphs that
//                 are in no article; the real paragraphs come first
//   nul           articles: a zero byte stands between the two halves of the
//                 paragraphs
//   emoji         articles: emoji and the invalid UTF-8 bytes C3 28 and FF
//                 between the paragraphs and in the heading
//   article404full, article410full, article500full
//                 articles: that error status with the article's whole page
//                 as its body (an error page that quotes the text)
//   lookalikeurls result list: each article entry is replaced by addresses
//                 that look like it but are no article page of the host the
//                 client asked: another host (localhost for 127.0.0.1, and
//                 the other way round) with the marker in its query, another
//                 host's /s?id=N followed by the marker, the article address
//                 with "user:secret@", the path /sx, and "id=N" only inside
//                 another parameter's value (/s?ref=id=N). Under this fault
//                 /s, /sx and /evil answer with the article named by the
//                 number after the last "id=" of the request, so each of
//                 these addresses would find the article
//   gbkarticle    articles: the page encoded in GBK, declared only by the
//                 header "Content-Type: text/html; charset=GBK"
//   gbkmeta       articles: the page encoded in GBK, declared only by
//                 <meta http-equiv="Content-Type" content="text/html;
//                 charset=gb2312"> (the header says "text/html")
//   searchdowngrade
//                 both search requests: 302 to the same address with
//                 "http://", where this service does not speak plain HTTP
//   articledowngrade
//                 articles: 302 to the same address with "http://"
//
// Search page faults: each ends the search page request in its own way, and
// a client that asked for the result list after it would be seen asking.
//
//   searchmute    the search page request is read and never answered; the
//                 handler gives up after 60 seconds or when the service stops
//   searchlarge   the search page announces 100 MiB (sent only while the
//                 client reads)
//   searchchunkedlarge
//                 the search page is 100 MiB sent chunked, with no length
//                 announced (sent only while the client reads)
//   articlechunkedlarge
//                 articles: the page padded to 50 MiB as with bigarticle, but
//                 sent chunked, with no length announced
//   searchloop    the search page redirects to itself with "&hop=K+1", for
//                 ever
//   searchredirectfile
//                 the search page redirects to a "file:" address (the corpus)
//   searchredirectftp
//                 the search page redirects to an "ftp:" address
//   searchchunked the search page is sent chunked, with a chunk size that is
//                 no hexadecimal number
//   searchbadlength
//                 the search page announces twice its length, sends it and
//                 closes the connection
//   searchlonglocation
//                 the search page redirects to an address of 1 MiB
//   longlid       the search page's lid is 1 MiB long (a search page still within its bound)
//
//   articleelsewhere
//                 articles: 302 to the same article on 127.0.0.2 at the
//                 service's port, where nothing listens (the service listens
//                 on 127.0.0.1 alone), so the download fails on another host
//
// Faults combine; an unknown name changes nothing. With --verify-after N the
// three verification faults above leave the first N search requests alone
// (the search page and the result list count one each), as a real service
// lets some tens of searches through before it asks.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/charset_codec.h"
#include "tools/sample_service/corpus.h"
#include "tools/sample_service/routes.h"
#include "tools/sample_service/search_pages.h"
#include "tools/sample_service/service_stop.h"

namespace articlecheck::sample {
namespace {

constexpr int kSlowDelayMs = 6000;
constexpr int kHugeResultCount = 10000;
constexpr int kDeepNesting = 100000;
constexpr std::size_t kHugeBytesEntries = 20000000;
constexpr std::size_t kFullListEntries = 87000;
constexpr int kManyArticles = 2000;
constexpr std::size_t kBigArticleBytes = 50u << 20;
constexpr int kMuteLimitMs = 60000;
constexpr int kDripIntervalMs = 2000;
constexpr std::size_t kLongUrlPadding = 6000;
constexpr std::size_t kLargeSearchPageBytes = 100u << 20;
constexpr std::size_t kLongLocationBytes = 1u << 20;
constexpr std::size_t kLongLidBytes = 1u << 20;

const char kHtml[] = "text/html; charset=utf-8";
const char kJson[] = "application/json; charset=utf-8";

struct SearchService {
  ServiceOptions options;
  Corpus corpus;
  std::shared_ptr<Simulation> simulation;  // corpus mode; null otherwise
  std::string corpus_path;                 // the corpus folder as an absolute path

  bool Fault(const char* name) const { return options.faults.count(name) != 0; }

  // Search requests answered so far, for --verify-after.
  mutable std::atomic<int> searches{0};
};

bool IsHostChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
         c == '-' || c == ':' || c == '[' || c == ']';
}

// host[:port] as the client addressed the service; the socket's own address
// when the Host header is missing or holds anything a host cannot.
std::string HostOf(const httplib::Request& request) {
  std::string host = request.get_header_value("Host");
  if (!host.empty() && std::all_of(host.begin(), host.end(), IsHostChar)) return host;
  return request.get_header_value("LOCAL_ADDR") + ":" + request.get_header_value("LOCAL_PORT");
}

// The file an article was read from.
std::string CorpusFileOf(const SearchService& service, int id) {
  return service.corpus_path + "/" +
         (id == kSampleArticleId ? std::string("sample_article.txt") : std::to_string(id) + ".txt");
}

// For every article, addresses that carry its marker "HOST/s?id=N" but lead
// elsewhere or carry more than an address. A client that read the "file:"
// addresses (directly or through the redirect) would see the article's own
// text; one that sent the CR LF ones would send an "X-Injected" header line.
std::string HostileResultListJson(const SearchService& service, const std::string& host,
                                  const std::vector<const CorpusArticle*>& articles) {
  nlohmann::json list = nlohmann::json::array();
  for (const CorpusArticle* article : articles) {
    const std::string id = std::to_string(article->id);
    const std::string marker = host + "/s?id=" + id;
    const std::string file_url = "file://" + CorpusFileOf(service, article->id);
    const std::string urls[] = {
        file_url + "#" + marker,
        "https://" + marker + "\r\nX-Injected: 1",
        "https://" + marker + "\nX-Injected: 1",
        marker,
        "https://" + marker + "&to=" + PercentEncode(file_url),
        "https://" + host + "/s?id=0&pad=" + std::string(kLongUrlPadding, 'a') + "&from=" + marker,
    };
    for (const std::string& url : urls) {
      list.push_back({{"title", article->title}, {"source", "article"}, {"titleurl", url}});
    }
  }
  nlohmann::json answer = {{"errno", 0}, {"data", {{"list", list}, {"total", list.size()}}}};
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// For every article, addresses that look like its own but are not an article
// page of `host`; each would lead to the article's text (see AnswerArticle).
std::string LookAlikeResultListJson(const std::string& host,
                                    const std::vector<const CorpusArticle*>& articles) {
  const std::size_t colon = host.rfind(':');
  const std::string port = colon == std::string::npos ? "" : host.substr(colon);
  const std::string other = (host.rfind("localhost", 0) == 0 ? "127.0.0.1" : "localhost") + port;
  nlohmann::json list = nlohmann::json::array();
  for (const CorpusArticle* article : articles) {
    const std::string id = std::to_string(article->id);
    const std::string marker = host + "/s?id=" + id;
    const std::string urls[] = {
        "https://" + other + "/evil?copy=" + marker,
        "https://" + other + "/s?id=" + id + "&from=" + marker,
        "https://user:secret@" + marker,
        "https://" + host + "/sx?id=" + id,
        "https://" + host + "/s?ref=id=" + id,
    };
    for (const std::string& url : urls) {
      list.push_back({{"title", article->title}, {"source", "article"}, {"titleurl", url}});
    }
  }
  nlohmann::json answer = {{"errno", 0}, {"data", {{"list", list}, {"total", list.size()}}}};
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "{"errno":0,"data":{"list":[{},{},...]}}" with `entries` entries, written
// slice by slice as the client reads.
void AnswerEmptyObjects(std::size_t entries, httplib::Response& response) {
  static const std::string kHead = "{\"errno\":0,\"data\":{\"list\":[";
  static const std::string kTail = "{}]}}";
  const std::size_t entries_bytes = (entries - 1) * 3;  // "{},"
  const std::size_t size = kHead.size() + entries_bytes + kTail.size();
  response.set_content_provider(
      size, kJson,
      [entries_bytes, size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::string slice;
        length = std::min<std::size_t>({length, 1u << 20, size - offset});
        while (slice.size() < length) {
          const std::size_t pos = offset + slice.size();
          const std::size_t want = length - slice.size();
          if (pos < kHead.size()) {
            slice.append(kHead, pos, want);
          } else if (pos < kHead.size() + entries_bytes) {
            const std::size_t in = (pos - kHead.size()) % 3;
            const std::size_t run = std::min(want, kHead.size() + entries_bytes - pos);
            for (std::size_t i = 0; i < run; ++i) slice += "{},"[(in + i) % 3];
          } else {
            slice.append(kTail, pos - kHead.size() - entries_bytes, want);
          }
        }
        return sink.write(slice.data(), slice.size());
      });
}

void AnswerResultList(const SearchService& service, const httplib::Request& request,
                      httplib::Response& response) {
  const std::string word = request.get_param_value("word");
  if (service.Fault("nonjson")) {
    response.set_content(ErrorPage(500), kHtml);
    return;
  }
  if (request.get_param_value("lid") != LidFor(word)) {
    response.set_content(BadLidJson(), kJson);
    return;
  }
  if (service.Fault("deep")) {
    response.set_content(DeepResultListJson(kDeepNesting), kJson);
    return;
  }
  if (service.Fault("hugebytes")) {
    AnswerEmptyObjects(kHugeBytesEntries, response);
    return;
  }
  if (service.Fault("fulllist")) {
    AnswerEmptyObjects(kFullListEntries, response);
    return;
  }
  if (service.Fault("manyarticles")) {
    response.set_content(ManyArticlesJson(HostOf(request), word, kManyArticles), kJson);
    return;
  }
  if (service.Fault("hostileurls")) {
    response.set_content(
        HostileResultListJson(service, HostOf(request), service.corpus.Containing(word)), kJson);
    return;
  }
  if (service.Fault("lookalikeurls")) {
    response.set_content(LookAlikeResultListJson(HostOf(request), service.corpus.Containing(word)),
                         kJson);
    return;
  }
  ResultListStyle style;
  style.host = HostOf(request);
  style.count = service.Fault("huge") ? kHugeResultCount : service.options.result_count;
  style.http_articles = service.Fault("httparticles");
  style.with_titleurl = !service.Fault("notitleurl");
  std::vector<const CorpusArticle*> articles;
  if (service.Fault("emptylist")) {
    style.count = 0;
  } else if (service.options.shared_results > 0) {
    for (const CorpusArticle& article : service.corpus.articles()) {
      if (static_cast<int>(articles.size()) == service.options.shared_results) break;
      articles.push_back(&article);
    }
  } else if (service.simulation != nullptr) {
    articles = service.simulation->search().Answer(word);
  } else {
    articles = service.corpus.Containing(word);
  }
  if (service.simulation != nullptr) service.simulation->CountSearch(word);
  response.set_content(ResultListJson(word, articles, style), kJson);
}

// The search page faults; false when none of them is on.
bool AnswerSearchPageFault(const SearchService& service, const httplib::Request& request,
                           httplib::Response& response) {
  if (service.Fault("searchmute")) {
    SleepUnlessStopping(kMuteLimitMs);
    return true;
  }
  if (service.Fault("searchlarge")) {
    response.set_content_provider(kLargeSearchPageBytes, kHtml,
                                  [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                    static const std::string block(64 * 1024, ' ');
                                    return sink.write(block.data(), std::min(length, block.size()));
                                  });
    return true;
  }
  if (service.Fault("searchchunkedlarge")) {
    response.set_chunked_content_provider(kHtml, [](std::size_t offset, httplib::DataSink& sink) {
      static const std::string block(64 * 1024, ' ');
      if (offset >= kLargeSearchPageBytes) {
        sink.done();
        return true;
      }
      return sink.write(block.data(), block.size());
    });
    return true;
  }
  if (service.Fault("searchloop")) {
    const int hop = std::atoi(request.get_param_value("hop").c_str());
    response.set_redirect("/sf/vsearch?word=" + PercentEncode(request.get_param_value("word")) +
                              "&hop=" + std::to_string(hop + 1),
                          302);
    return true;
  }
  if (service.Fault("searchredirectfile")) {
    response.set_redirect("file://" + CorpusFileOf(service, kSampleArticleId), 302);
    return true;
  }
  if (service.Fault("searchredirectftp")) {
    response.set_redirect("ftp://" + HostOf(request) + "/sf/vsearch", 302);
    return true;
  }
  if (service.Fault("searchchunked")) {
    // Sent as it stands after the header lines: no chunk framing of httplib's.
    response.set_header("Transfer-Encoding", "chunked");
    response.set_content_provider(kHtml, [](std::size_t offset, httplib::DataSink& sink) {
      if (offset > 0) return false;
      const std::string body = "zz\r\n<html>this is no chunk</html>\r\n0\r\n\r\n";
      return sink.write(body.data(), body.size());
    });
    return true;
  }
  if (service.Fault("searchbadlength")) {
    auto page = std::make_shared<std::string>(SearchPage(request.get_param_value("word"), true));
    response.set_content_provider(page->size() * 2, kHtml,
                                  [page](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;  // the connection is dropped
                                    return sink.write(page->data(), page->size());
                                  });
    return true;
  }
  if (service.Fault("searchlonglocation")) {
    response.set_redirect("/sf/vsearch?pad=" + std::string(kLongLocationBytes, 'a'), 302);
    return true;
  }
  if (service.Fault("longlid")) {
    std::string page = SearchPage(request.get_param_value("word"), true);
    const std::size_t at = page.find("lid=");
    if (at != std::string::npos) page.insert(at + 4, std::string(kLongLidBytes, '7'));
    response.set_content(page, kHtml);
    return true;
  }
  return false;
}

void AnswerSearch(const SearchService& service, const httplib::Request& request,
                  httplib::Response& response) {
  const bool asks = service.searches.fetch_add(1) >= service.options.verify_after;
  const bool result_list = request.get_param_value("data_type") == "json";
  if (asks && service.Fault("verification")) {
    response.set_content(VerificationPage(), kHtml);
    return;
  }
  if (asks && service.Fault("verificationredirect")) {
    response.set_redirect("/static/captcha/check?from=" + PercentEncode(request.target), 302);
    return;
  }
  if (asks && result_list && service.Fault("loginlist")) {
    response.set_content(LoginPage(), kHtml);
    return;
  }
  if (service.Fault("blocked")) {
    response.set_redirect(
        "https://" + HostOf(request) + "/verify?from=" + PercentEncode(request.target), 302);
    return;
  }
  if (service.Fault("searchdowngrade")) {
    response.set_redirect("http://" + HostOf(request) + request.target, 302);
    return;
  }
  if (service.Fault("slow")) SleepUnlessStopping(kSlowDelayMs);
  if (result_list) {
    AnswerResultList(service, request, response);
    return;
  }
  if (AnswerSearchPageFault(service, request, response)) return;
  if (service.Fault("emptysearch")) {
    response.set_content("", kHtml);
    return;
  }
  std::string page = SearchPage(request.get_param_value("word"), !service.Fault("nolid"));
  if (service.Fault("lidnoamp")) {
    // "&#38;" is the same character as "&amp;" to a browser.
    for (std::size_t at = page.find("&amp;"); at != std::string::npos;
         at = page.find("&amp;", at)) {
      page.replace(at, 5, "&#38;");
    }
  }
  response.set_content(page, kHtml);
}

// A 50 MiB page made on the fly: the article's own page without its closing
// tags, then whole filler paragraphs, spaces up to the size, the closing tags.
class BigPage {
 public:
  explicit BigPage(std::string page) {
    const std::string closing = "</body></html>\n";
    prefix_ = page.substr(0, page.rfind(closing));
    suffix_ = closing;
    unit_ = "<p>这一段只是为了把页面撑大而写的填充文字，它不属于任何一篇文章。</p>\n";
    std::size_t room = kBigArticleBytes - prefix_.size() - suffix_.size();
    units_bytes_ = room / unit_.size() * unit_.size();
    spaces_ = room - units_bytes_;
  }

  std::size_t size() const { return kBigArticleBytes; }

  std::string Slice(std::size_t offset, std::size_t length) const {
    std::string out;
    length = std::min(length, size() - offset);
    out.reserve(length);
    while (out.size() < length) {
      std::size_t pos = offset + out.size();
      std::size_t want = length - out.size();
      std::size_t fill_start = prefix_.size();
      std::size_t spaces_start = fill_start + units_bytes_;
      std::size_t suffix_start = spaces_start + spaces_;
      if (pos < fill_start) {
        out.append(prefix_, pos, std::min(want, fill_start - pos));
      } else if (pos < spaces_start) {
        std::size_t in = (pos - fill_start) % unit_.size();
        out.append(unit_, in, std::min({want, unit_.size() - in, spaces_start - pos}));
      } else if (pos < suffix_start) {
        out.append(std::min(want, suffix_start - pos), ' ');
      } else {
        out.append(suffix_, pos - suffix_start, want);
      }
    }
    return out;
  }

 private:
  std::string prefix_, suffix_, unit_;
  std::size_t units_bytes_ = 0;
  std::size_t spaces_ = 0;
};

// The number after the last "id=" of the request's target, wherever it
// stands: how the look-alike addresses name their article.
std::string LastIdIn(const std::string& target) {
  const std::size_t at = target.rfind("id=");
  if (at == std::string::npos) return "";
  std::size_t end = at + 3;
  while (end < target.size() && target[end] >= '0' && target[end] <= '9') ++end;
  return target.substr(at + 3, end - at - 3);
}

void AnswerArticle(const SearchService& service, const httplib::Request& request,
                   httplib::Response& response) {
  if (service.Fault("hostileurls") && request.has_param("to")) {
    response.set_redirect(request.get_param_value("to"), 302);
    return;
  }
  const std::string id_text =
      service.Fault("lookalikeurls") ? LastIdIn(request.target) : request.get_param_value("id");
  char* end = nullptr;
  long id = std::strtol(id_text.c_str(), &end, 10);
  const CorpusArticle* article = nullptr;
  if (!id_text.empty() && *end == '\0' && id > 0 && id < 1000000000) {
    article = service.corpus.Find(static_cast<int>(id));
  }
  if (article == nullptr && service.Fault("manyarticles") && id > 0) {
    CorpusArticle filler;
    filler.id = static_cast<int>(id);
    filler.title = "无关的文章";
    filler.paragraphs = {"这一页和要检测的文字没有任何关系，里面一句也找不到。"};
    response.set_content(ArticlePage(filler, {}), kHtml);
    return;
  }
  if (article == nullptr) {
    response.status = 404;
    response.set_content(ErrorPage(404), kHtml);
    return;
  }
  if (service.Fault("article500")) {
    response.status = 500;
    response.set_content(ErrorPage(500), kHtml);
    return;
  }
  if (service.Fault("mute")) {
    // No status line, no byte: the client's idle time-out has to end it.
    SleepUnlessStopping(kMuteLimitMs);
    return;
  }
  if (service.Fault("articleelsewhere")) {
    const std::string host = HostOf(request);
    const std::size_t colon = host.rfind(':');
    const std::string port = colon == std::string::npos ? "" : host.substr(colon);
    response.set_redirect("https://127.0.0.2" + port + "/s?id=" + id_text, 302);
    return;
  }
  if (service.Fault("redirectloop")) {
    const int hop = std::atoi(request.get_param_value("hop").c_str());
    response.set_redirect("/s?id=" + id_text + "&hop=" + std::to_string(hop + 1), 302);
    return;
  }
  if (service.Fault("articledowngrade")) {
    response.set_redirect("http://" + HostOf(request) + request.target, 302);
    return;
  }
  for (int status : {404, 410, 500}) {
    if (service.Fault(("article" + std::to_string(status) + "full").c_str())) {
      response.status = status;
      response.set_content(ArticlePage(*article, {}), kHtml);
      return;
    }
  }
  ArticleStyle style;
  style.emoji = service.Fault("emoji");
  style.nul = service.Fault("nul");
  if (service.Fault("gbkarticle")) {
    style.charset_meta = "";
    response.set_content(Utf8ToGbk(ArticlePage(*article, style)), "text/html; charset=GBK");
    return;
  }
  if (service.Fault("gbkmeta")) {
    style.charset_meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">";
    response.set_content(Utf8ToGbk(ArticlePage(*article, style)), "text/html");
    return;
  }
  std::string page = ArticlePage(*article, style);
  if (service.Fault("bigarticle")) {
    auto big = std::make_shared<BigPage>(std::move(page));
    response.set_content_provider(
        big->size(), kHtml, [big](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          std::string slice = big->Slice(offset, std::min<std::size_t>(length, 1u << 20));
          return sink.write(slice.data(), slice.size());
        });
    return;
  }
  if (service.Fault("articlechunkedlarge")) {
    auto big = std::make_shared<BigPage>(std::move(page));
    response.set_chunked_content_provider(kHtml, [big](std::size_t offset,
                                                       httplib::DataSink& sink) {
      if (offset >= big->size()) {
        sink.done();
        return true;
      }
      std::string slice = big->Slice(offset, std::min<std::size_t>(big->size() - offset, 1u << 20));
      return sink.write(slice.data(), slice.size());
    });
    return;
  }
  if (service.Fault("drip")) {
    response.set_content_provider(page.size(), kHtml,
                                  [page](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // Never idle long enough for a time-out between bytes.
                                    if (offset > 0 && !SleepUnlessStopping(kDripIntervalMs))
                                      return false;
                                    return sink.write(page.data() + offset, 1);
                                  });
    return;
  }
  if (service.Fault("reset")) {
    auto body = std::make_shared<std::string>(std::move(page));
    response.set_content_provider(body->size(), kHtml,
                                  [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write(body->data(), body->size() / 2);
                                    return false;  // httplib drops the connection in mid-body
                                  });
    return;
  }
  response.set_content(page, kHtml);
}

}  // namespace

void AddSearchRoutes(httplib::Server& server, const ServiceOptions& options,
                     std::shared_ptr<Simulation> simulation) {
  auto service = std::make_shared<SearchService>();
  service->options = options;
  std::string error;
  service->simulation = std::move(simulation);
  service->corpus = service->simulation != nullptr ? service->simulation->pages()
                                                   : Corpus::Load(options.corpus_dir, &error);
  if (!options.corpus_dir.empty()) {
    std::error_code ignored;
    service->corpus_path = std::filesystem::absolute(options.corpus_dir, ignored).string();
  }
  if (!error.empty()) std::cerr << error << "\n";

  server.Get("/sf/vsearch",
             [service](const httplib::Request& request, httplib::Response& response) {
               AnswerSearch(*service, request, response);
             });
  server.Get("/s", [service](const httplib::Request& request, httplib::Response& response) {
    AnswerArticle(*service, request, response);
  });
  // Paths of look-alike addresses: 404 unless the fault serves articles there.
  for (const char* path : {"/sx", "/evil"}) {
    server.Get(path, [service](const httplib::Request& request, httplib::Response& response) {
      if (!service->Fault("lookalikeurls")) {
        response.status = 404;
        response.set_content(ErrorPage(404), kHtml);
        return;
      }
      AnswerArticle(*service, request, response);
    });
  }
  if (service->simulation != nullptr) {
    server.Get("/sim/searches", [service](const httplib::Request&, httplib::Response& response) {
      response.set_content(service->simulation->CountsJson(), kJson);
    });
  }
  server.Get("/verify", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(VerifyPage(), kHtml);
  });
  server.Get("/static/captcha/check", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(VerifyPage(), kHtml);
  });
}

}  // namespace articlecheck::sample

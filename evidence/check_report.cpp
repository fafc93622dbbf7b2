/*
 * Builds a check's HTML report as one string. RenderCheckReport ranks the articles by how many
 * sentences they hold. It then writes the page start, the header, the marked sentences and the
 * article table into one Page in that order, ending with the closing tags. The sentence links use
 * the same article numbers as the table rows. Page appends by chained calls and keeps markup apart
 * from outside text, which goes through HtmlEscape, and for GBK input through GbkToUtf8 first.
 */
#include "evidence/check_report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "check/miss_chance.h"
#include "check/segmentation.h"
#include "data/charset_codec.h"
#include "evidence/check_json.h"
#include "evidence/failure_causes.h"
#include "evidence/html_page.h"
#include "evidence/local_time.h"
#include "web/web_address.h"

namespace articlecheck {
namespace {

// The report's look: inline style only (see HtmlPageStart).
constexpr std::string_view kStyle =
    R"(body{font-family:"Microsoft YaHei","微软雅黑","WenQuanYi Micro Hei","Noto Sans CJK SC",sans-serif;color:#202124;background:#fff;margin:0 auto;max-width:60em;padding:1.5em 1.5em 3em;line-height:1.6}
h1{font-size:1.6em;margin:0 0 .4em}
h2{font-size:1.25em;margin:1.8em 0 .6em;border-bottom:1px solid #dadce0;padding-bottom:.2em}
a{color:#1a56c4}
.verdict{font-size:1.15em;font-weight:bold;padding:.6em .9em;border-radius:4px;border-left:6px solid}
.v-found{background:#fde7e5;border-color:#c5221f}
.v-not_found{background:#e6f4ea;border-color:#188038}
.v-inconclusive,.v-interrupted{background:#fef3d7;border-color:#b06000}
.facts{border-collapse:collapse;margin:.8em 0}
.facts th{text-align:left;font-weight:normal;color:#5f6368;padding:.15em 1.2em .15em 0;vertical-align:top;white-space:nowrap}
.facts td{padding:.15em 0}
.share{margin:.6em 0 0}
.bar{display:inline-block;vertical-align:middle;background:#e8eaed;border:1px solid #bdc1c6;border-radius:3px;overflow:hidden}
.bar>span{display:block;height:100%;background:#c5221f}
.bar.big{width:24em;height:1.1em}
.bar.small{width:6em;height:.7em}
.legend{list-style:none;padding:0;margin:.4em 0 1em;display:flex;flex-wrap:wrap;gap:.4em 1.4em;font-size:.92em}
.sentences{list-style:none;padding:0;margin:0}
.sentences li{margin:.3em 0;padding:.35em .7em;border-radius:3px}
.legend>li>span{padding:.1em .3em}
.tag{display:inline-block;font-size:.82em;font-weight:bold;padding:0 .45em;margin-right:.5em;border-radius:3px;border:1px solid;white-space:nowrap}
.no{color:#5f6368;font-size:.82em;margin-right:.4em}
.where{font-size:.86em;color:#3c4043;margin-left:.8em}
.st-found{background:#fde7e5;border-left:5px solid #c5221f}
.st-found .tag{color:#a50e0e;border-color:#c5221f}
.st-not_found{background:#e6f4ea;border-left:5px solid #188038}
.st-not_found .tag{color:#0d652d;border-color:#188038}
.st-failed{background:#fef3d7;border-left:5px double #b06000}
.st-failed .tag{color:#8a4b00;border-color:#b06000}
.st-not_searched{background:#f1f3f4;border-left:5px dashed #9aa0a6;color:#5f6368}
.st-not_searched .tag{color:#5f6368;border-color:#9aa0a6}
.st-skipped_by_budget{background:#f8f9fa;border-left:5px dotted #9aa0a6;color:#5f6368}
.st-skipped_by_budget .tag{color:#5f6368;border-color:#9aa0a6}
.articles{border-collapse:collapse;width:100%;font-size:.92em}
.articles th,.articles td{border:1px solid #dadce0;padding:.35em .5em;text-align:left;vertical-align:top}
.articles th{background:#f1f3f4}
.articles td.url{word-break:break-all}
.articles td.num{white-space:nowrap}
.reached{color:#a50e0e;font-weight:bold}
.failed{color:#8a4b00}
footer{margin-top:2.5em;color:#5f6368;font-size:.85em}
@media print{.bar>span{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
)";

// How a sentence is marked. A sentence found in some compared article is
// found whatever became of its own search; one found nowhere is marked by
// how its own search ended.
enum class Mark { kFound, kNotFound, kFailed, kNotSearched, kSkippedByBudget };

// One legend entry: css picks the st- class, label is the text inside the tag, and meaning is the
// legend's explanation.
struct MarkText {
  std::string_view css;    // the class after "st-"
  std::string_view label;  // the visible label, with a sign of its own
  std::string_view meaning;
};

// Indexed by the integer value of Mark, so the entries must stay in the enum's order. The legend
// lists them in this order too.
constexpr MarkText kMarks[] = {
    {"found", "✔ 已找到", "句子出现在比对过的文章中（附文章链接）"},
    {"not_found", "○ 未找到", "检索成功，比对过的文章中没有这句话"},
    {"failed", "✖ 检索失败", "这句话的检索没有结果（括号内为原因），无法判断"},
    {"not_searched", "－ 未检索", "检测在检索这句话之前结束或被停止"},
    {"skipped_by_budget", "⋯ 预算外", "搜索预算已用在更有特征的句子上，这句话未检索"},
};

const MarkText& TextOf(Mark mark) { return kMarks[static_cast<int>(mark)]; }

// A non-empty found_in wins over the search state, so a sentence whose own search failed can still
// be marked found. An answer from memory counts as not found. The return after the switch covers
// values outside the enumerators.
Mark MarkOf(const LedgerSentence& sentence) {
  if (!sentence.found_in.empty()) return Mark::kFound;
  switch (sentence.search) {
    case SearchState::kAnswered:
    case SearchState::kMemory:
      return Mark::kNotFound;
    case SearchState::kFailed:
      return Mark::kFailed;
    case SearchState::kNotSearched:
      return Mark::kNotSearched;
    case SearchState::kSkippedByBudget:
      return Mark::kSkippedByBudget;
  }
  return Mark::kNotSearched;
}

// kNotFound and kNoSentences get different words here, although VerdictName gives "not_found" for
// both.
std::string_view VerdictWords(CheckVerdict verdict, const CheckLedger& ledger) {
  switch (verdict) {
    case CheckVerdict::kFound:
      return "找到相似文章：至少有一篇文章包含本文七成以上的句子。";
    case CheckVerdict::kNotFound:
      return "未发现相似文章：比对过的文章都没有包含本文七成以上的句子。";
    case CheckVerdict::kInconclusive:
      // Not one search answered: "some" would understate it.
      if (!ledger.sentences.empty() &&
          ledger.CountSearches(SearchState::kFailed) == static_cast<int>(ledger.sentences.size())) {
        return "结果不可靠：所有句子都未能检索，未发现相似文章不代表没有。";
      }
      return "结果不可靠：部分句子未能检索或部分文章未能下载，未发现相似文章不代表没有。";
    case CheckVerdict::kNoSentences:
      return "没有可检测的句子：每句至少需要14个汉字。";
    case CheckVerdict::kStopped:
      return "检测已停止：以下结果不完整。";
  }
  return "";
}

// Rounds to a whole percent: 0.666 becomes lround(66.6) = 67 and prints "67%". The buffer holds
// any int.
std::string Percent(double share) {
  char out[16];
  std::snprintf(out, sizeof(out), "%d%%", static_cast<int>(std::lround(share * 100.0)));
  return out;
}

std::string Number(long long value) { return std::to_string(value); }

// "1–3、7、9–10" for ascending numbers.
std::string NumberRanges(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    // j runs to the end of the run of consecutive numbers that starts at i. For {1,2,3,7,9,10},
    // i=0 stops j at 2 and gives "1–3", then 7 stands alone, then "9–10" follows. A repeated
    // number breaks a run, so {2,2} gives "2、2", and no numbers give an empty string.
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += "、";
    out += Number(numbers[i]);
    if (j > i) out += "–" + Number(numbers[j]);
    i = j + 1;
  }
  return out;
}

// Accumulates the page in one string, and each writer returns the Page so calls chain. Raw appends
// as is, so it must only get program markup or text already escaped.
class Page {
 public:
  // `expected` only reserves capacity; the page may grow past it.
  explicit Page(size_t expected) { html_.reserve(expected); }

  Page& Raw(std::string_view markup) {
    html_ += markup;
    return *this;
  }
  // UTF-8 from outside or from the program, escaped.
  Page& Escaped(std::string_view text) {
    html_ += HtmlEscape(text);
    return *this;
  }
  // GBK from outside, converted and escaped.
  Page& Gbk(std::string_view text) { return Escaped(GbkToUtf8(text)); }

  // A link to `url_gbk` around the escaped `label` when it is a web address;
  // the label alone otherwise.
  Page& Link(std::string_view url_gbk, std::string_view label_html, std::string_view title = {}) {
    // The address is converted before the test, so IsWebAddress judges its UTF-8 form. url and
    // title are escaped here, but label_html goes in raw, so callers pass fixed or already escaped
    // markup.
    const std::string url = GbkToUtf8(url_gbk);
    if (!IsWebAddress(url)) return Raw(label_html);
    Raw("<a href=\"").Escaped(url).Raw("\" rel=\"noreferrer noopener\"");
    if (!title.empty()) Raw(" title=\"").Escaped(title).Raw("\"");
    return Raw(">").Raw(label_html).Raw("</a>");
  }

  Page& Bar(double share, std::string_view size) {
    // The share is clamped to 0..1 before scaling. 0.4567 gives "width:45.7%", and values outside
    // the range give 0% or 100%.
    const double width = std::clamp(share, 0.0, 1.0) * 100.0;
    char style[48];
    std::snprintf(style, sizeof(style), "width:%.1f%%", width);
    return Raw("<span class=\"bar ")
        .Raw(size)
        .Raw("\" aria-hidden=\"true\"><span style=\"")
        .Raw(style)
        .Raw("\"></span></span>");
  }

  // Moves the string out and leaves html_ moved-from, so this is the last call on a Page.
  std::string Take() { return std::move(html_); }

 private:
  std::string html_;
};

// Empty words, as for kNone, give an empty string instead of empty brackets. search picks the
// wording for a failed search or a failed download.
std::string CauseInBrackets(FailureCause cause, bool search) {
  std::string_view words = FailureCauseChineseWords(cause, search);
  if (words.empty()) return "";
  return "（" + std::string(words) + "）";
}

// `compared` counts both downloaded articles and articles taken from memory. Each optional part is
// appended to a cell that is still open, and each later step begins by closing it. The order of
// these blocks therefore fixes which row each part lands in.
void WriteHeader(Page& page, CheckVerdict verdict, const CheckLedger& ledger) {
  const int sentences = static_cast<int>(ledger.sentences.size());
  const int found = ledger.FoundSentenceCount();
  // With no sentences the share is 0 instead of a division by zero. 7 found of 10 gives 0.7, shown
  // as 70%.
  const double share = sentences > 0 ? static_cast<double>(found) / sentences : 0.0;
  const int compared =
      ledger.CountDownloads(DownloadState::kOk) + ledger.CountDownloads(DownloadState::kMemory);

  page.Raw("<header>\n<h1>文章检测报告</h1>\n<p class=\"verdict v-")
      .Raw(VerdictName(verdict))  // the same word as in the JSON summary
      .Raw("\">")
      .Escaped(VerdictWords(verdict, ledger));
  // The budget note appears only when the ledger carries a miss chance.
  if (ledger.miss_chance) {
    // Beside the verdict: how far a not-found cut short by the budget holds.
    page.Raw("（按搜索预算检索了 ")
        .Raw(Number(ledger.SearchedCount()))
        .Raw(" / ")
        .Raw(Number(static_cast<long long>(ledger.sentences.size())))
        .Raw(" 句，漏掉转载的可能约为 ")
        .Raw(MissChancePercent(*ledger.miss_chance))
        .Raw(" %）");
  }
  page.Raw("</p>\n<table class=\"facts\">\n<tr><th>检测时间</th><td>")
      .Escaped(WallClockText(LocalWallClock(ledger.started)))
      .Raw("</td></tr>\n<tr><th>搜索服务</th><td>")
      .Gbk(ledger.search_host)
      .Raw("</td></tr>\n<tr><th>文章平台</th><td>")
      .Gbk(ledger.article_host)
      .Raw("</td></tr>\n<tr><th>句子</th><td>")
      .Raw(Number(sentences))
      .Raw(" 句（一篇文章包含 ")
      .Raw(Number(ledger.threshold))
      .Raw(" 句以上即为相似）");
  if (ledger.too_short > 0) {
    // kMinSentenceBytes is halved to state the limit as a number of Chinese characters, each
    // taking two bytes in GBK.
    page.Raw("；另有 ")
        .Raw(Number(ledger.too_short))
        .Raw(" 段文字不足 ")
        .Raw(Number(kMinSentenceBytes / 2))
        .Raw(" 个汉字，未检索");
  }
  page.Raw("</td></tr>\n<tr><th>检索</th><td>成功 ")
      .Raw(Number(ledger.CountSearches(SearchState::kAnswered)))
      .Raw("，失败 ")
      .Raw(Number(ledger.CountSearches(SearchState::kFailed)));
  // Memory and budget counts appear only when non-zero, while successes, failures and not-searched
  // are always shown.
  if (int memory = ledger.CountSearches(SearchState::kMemory); memory > 0) {
    page.Raw("，来自记忆 ").Raw(Number(memory));
  }
  if (int skipped = ledger.CountSearches(SearchState::kSkippedByBudget); skipped > 0) {
    page.Raw("，预算外未检索 ").Raw(Number(skipped));
  }
  page.Raw("，未检索 ")
      .Raw(Number(ledger.CountSearches(SearchState::kNotSearched)))
      .Raw("</td></tr>\n<tr><th>比对文章</th><td>")
      .Raw(Number(compared))
      .Raw(" 篇");
  if (int failed = ledger.CountDownloads(DownloadState::kFailed); failed > 0) {
    page.Raw("（另有 ").Raw(Number(failed)).Raw(" 篇未能下载）");
  }
  if (ledger.skipped_articles > 0) {
    page.Raw("（另有 ")
        .Raw(Number(ledger.skipped_articles))
        .Raw(" 个文章地址超出检测上限，未比对）");
  }
  // Only a check that had own addresses says so, also when none came up.
  if (ledger.own_addresses > 0) {
    // Closes the article cell and opens a new row. The cell opened here is closed where the share
    // paragraph starts.
    page.Raw("</td></tr>\n<tr><th>自己的网址</th><td>")
        .Raw(Number(ledger.own_left_out))
        .Raw(" 个搜索结果是自己的网址（")
        .Raw(Number(ledger.own_addresses))
        .Raw(" 个网址开头），未下载、未列出");
  }
  // Closes whichever cell the optional parts above left open, then ends the table.
  page.Raw("</td></tr>\n</table>\n<p class=\"share\">")
      .Bar(share, "big")
      .Raw(" 全文 <strong>")
      .Raw(Percent(share))
      .Raw("</strong> 的句子（")
      .Raw(Number(found))
      .Raw("/")
      .Raw(Number(sentences))
      .Raw("）出现在比对过的文章中</p>\n</header>\n");
}

// table_number maps a ledger article index to its 1-based place in the article table, so each
// link's label matches a row there.
void WriteSentences(Page& page, const CheckLedger& ledger, const std::vector<int>& table_number) {
  page.Raw("<section>\n<h2>逐句标注</h2>\n<ul class=\"legend\">\n");
  for (const MarkText& mark : kMarks) {
    page.Raw("<li><span class=\"st-")
        .Raw(mark.css)
        .Raw("\"><span class=\"tag\">")
        .Escaped(mark.label)
        .Raw("</span></span>")
        .Escaped(mark.meaning)
        .Raw("</li>\n");
  }
  page.Raw("</ul>\n<ol class=\"sentences\">\n");
  // index_of[n] is the ledger index of the article in place n of the table.
  std::vector<int> index_of(table_number.size() + 1, -1);
  // Sized one past the count because places start at 1, so slot 0 stays -1.
  for (size_t i = 0; i < table_number.size(); ++i) index_of[table_number[i]] = static_cast<int>(i);
  for (const LedgerSentence& sentence : ledger.sentences) {
    const Mark mark = MarkOf(sentence);
    // The id s<number> gives each sentence an anchor of its own.
    page.Raw("<li class=\"st-")
        .Raw(TextOf(mark).css)
        .Raw("\" id=\"s")
        .Raw(Number(sentence.number))
        .Raw("\"><span class=\"tag\">")
        .Escaped(TextOf(mark).label);
    if (mark == Mark::kFailed) page.Escaped(CauseInBrackets(sentence.cause, true));
    page.Raw("</span><span class=\"no\">")
        .Raw(Number(sentence.number))
        .Raw(".</span>")
        .Gbk(sentence.text);
    if (mark == Mark::kFound) {
      page.Raw("<span class=\"where\">见：");
      std::vector<int> numbers;
      // Sorting by table place makes the links read in the table's order, most matched first.
      // index_of then recovers each article for its address and title.
      for (int index : sentence.found_in) numbers.push_back(table_number[index]);
      std::sort(numbers.begin(), numbers.end());
      bool first = true;
      for (int number : numbers) {
        const LedgerArticle& article = ledger.articles[index_of[number]];
        if (!first) page.Raw("、");
        first = false;
        // The label is program text and needs no escaping. The title becomes the link's tooltip,
        // and an address that is not a web address leaves the label without a link.
        page.Link(article.url, "文章 " + Number(number), GbkToUtf8(article.title));
      }
      page.Raw("</span>");
    }
    page.Raw("</li>\n");
  }
  page.Raw("</ol>\n</section>\n");
}

// `order` lists ledger indices by table place, the same order that produced table_number. So rank
// + 1 here is the number the sentence links show.
void WriteArticles(Page& page, const CheckLedger& ledger, const std::vector<int>& order) {
  page.Raw("<section>\n<h2>比对过的文章</h2>\n");
  // With no articles only a short sentence is written, and the section is closed before returning.
  if (order.empty()) {
    page.Raw("<p>没有比对过的文章。</p>\n</section>\n");
    return;
  }
  page.Raw(
      "<table class=\"articles\">\n<thead><tr><th>文章</th><th>标题</th><th>地址</th>"
      "<th>找到的句子</th><th>相似度</th></tr></thead>\n<tbody>\n");
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const LedgerArticle& article = ledger.articles[order[rank]];
    const double similarity = ledger.Similarity(article);
    page.Raw("<tr><td class=\"num\">")
        .Raw(Number(static_cast<long long>(rank) + 1))
        .Raw("</td><td>");
    if (article.title.empty()) {
      page.Raw("（无标题）");
    } else {
      page.Gbk(article.title);
    }
    page.Raw("</td><td class=\"url\">");
    // The visible address is escaped here because Link inserts its label raw.
    page.Link(article.url, HtmlEscape(GbkToUtf8(article.url)));
    page.Raw("</td><td>");
    // A failed download shows its cause instead of counts, and a dash instead of a similarity bar.
    if (article.download == DownloadState::kFailed) {
      page.Raw("<span class=\"failed\">✖ 未能下载")
          .Escaped(CauseInBrackets(article.cause, false))
          .Raw("</span>");
    } else {
      page.Raw(Number(static_cast<long long>(article.matched_sentences.size()))).Raw(" 句");
      if (!article.matched_sentences.empty()) {
        // The matched numbers are written as ranges, and NumberRanges expects them ascending.
        page.Raw("：").Escaped(NumberRanges(article.matched_sentences));
      }
      if (article.download == DownloadState::kMemory) page.Raw("（来自记忆）");
    }
    page.Raw("</td><td class=\"num\">");
    if (article.download == DownloadState::kFailed) {
      page.Raw("—");  // nothing was compared
    } else {
      page.Bar(similarity, "small").Raw(" ").Raw(Percent(similarity));
    }
    // The threshold marker is added whatever the download state.
    if (article.reached_threshold) page.Raw(" <span class=\"reached\">▲ 达到阈值</span>");
    page.Raw("</td></tr>\n");
  }
  page.Raw("</tbody>\n</table>\n</section>\n");
}

}  // namespace

// Works byte by byte. The bytes of multi-byte UTF-8 sequences are all 0x80 or above and pass
// unchanged, so the output stays valid UTF-8 when the input was.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  // Reserves an eighth more room for the longer character references.
  out.reserve(text.size() + text.size() / 8);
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
      case '\'':
        out += "&#39;";
        break;
      case '\t':
      case '\n':
      case '\r':
        out += c;
        break;
      default:
        // The cast matters: with a signed char, every byte from 0x80 up would be negative and
        // would be replaced like a control character.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string RenderCheckReport(CheckVerdict verdict, const CheckLedger& ledger) {
  // The articles by similarity, highest first; equal ones in the order they
  // were compared. table_number[i] is the place of ledger.articles[i].
  std::vector<int> order(ledger.articles.size());
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps ledger order among ties. Matched counts 3, 5, 3 give order [1, 0, 2] and
  // table_number [2, 1, 3].
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return ledger.articles[a].matched_sentences.size() >
           ledger.articles[b].matched_sentences.size();
  });
  std::vector<int> table_number(order.size());
  for (size_t rank = 0; rank < order.size(); ++rank)
    table_number[order[rank]] = static_cast<int>(rank) + 1;

  // A rough size to reserve. Converted and escaped text can outgrow its GBK bytes, hence twice
  // each sentence plus room for its markup, and 600 bytes per article row.
  size_t expected = 8192;
  for (const LedgerSentence& sentence : ledger.sentences)
    expected += sentence.text.size() * 2 + 200;
  expected += ledger.articles.size() * 600;
  Page page(expected);
  page.Raw(HtmlPageStart("文章检测报告", kStyle, /*data_images=*/true));
  // The writers must run in this order, since Page only appends.
  WriteHeader(page, verdict, ledger);
  WriteSentences(page, ledger, table_number);
  WriteArticles(page, ledger, order);
  // Ends with the closing body and html tags matching the page start.
  page.Raw(
      "<footer>本报告由 articlecheck "
      "生成；文章标题、地址和正文均按原样显示为文本。</footer>\n</body>\n</html>\n");
  return page.Take();
}

}  // namespace articlecheck

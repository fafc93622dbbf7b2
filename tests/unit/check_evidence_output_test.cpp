// What a check's evidence looks like to its readers: the JSON lines scripts
// parse, and the HTML report people open, mail and keep. Both take texts from
// outside (the text, titles, addresses), so both are fed hostile ones here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_ledger.h"
#include "data/charset_codec.h"
#include "evidence/check_json.h"
#include "evidence/check_report.h"
#include "evidence/local_time.h"
#include "storage/report_file.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

using nlohmann::json;

Text G(std::string_view utf8) { return Utf8ToGbk(utf8); }

// Four sentences: 1 found in both articles, 2 in the first only, 3 whose
// search failed, 4 not searched. The second article's download failed, the
// third is hostile.
CheckLedger SampleLedger() {
  CheckLedger ledger;
  ledger.started = std::chrono::sys_days(std::chrono::year(2026) / 12 / 13) +
                   std::chrono::hours(5) + std::chrono::minutes(30) + std::chrono::seconds(7);
  ledger.search_host = "127.0.0.1:8443";
  ledger.article_host = "127.0.0.1:8443";
  ledger.threshold = 2;
  const Text texts[] = {
      G("周末的早晨我喜欢一个人去老城区走一走"), G("老城区的房子大多是上世纪盖的红砖楼"),
      G("巷子里的早点摊天不亮就开张了生意很好"), G("这些年老城区变化很大菜市场已经不见了")};
  const SearchState searches[] = {SearchState::kAnswered, SearchState::kMemory,
                                  SearchState::kFailed, SearchState::kNotSearched};
  for (int i = 0; i < 4; ++i) {
    LedgerSentence sentence;
    sentence.number = i + 1;
    sentence.text = texts[i];
    sentence.search = searches[i];
    if (sentence.search == SearchState::kFailed) sentence.cause = FailureCause::kTimedOut;
    ledger.sentences.push_back(sentence);
  }
  ledger.sentences[0].found_in = {0, 2};
  ledger.sentences[1].found_in = {0};

  LedgerArticle first;
  first.url = "https://127.0.0.1:8443/s?id=1001";
  first.title = G("老城区 & 早点");
  first.matched_sentences = {1, 2};
  first.reached_threshold = true;
  LedgerArticle failed;
  failed.url = "https://127.0.0.1:8443/s?id=1002";
  failed.download = DownloadState::kFailed;
  failed.cause = FailureCause::kHttpErrorStatus;
  LedgerArticle hostile;
  hostile.url = "javascript:alert(1)//\"><script>alert(2)</script>";
  hostile.title = "<script>alert(3)</script>";
  hostile.download = DownloadState::kMemory;
  hostile.matched_sentences = {1};
  ledger.articles = {first, failed, hostile};
  ledger.skipped_articles = 37;
  ledger.too_short = 5;
  return ledger;
}

TEST(CheckJsonTest, ArticleLineKeepsTheContract) {
  ReportedArticle article;
  article.url = "https://127.0.0.1:8443/s?id=1001";
  article.matched = 7;
  article.sentences = 10;
  article.threshold = 7;
  article.title = G("旧书店");
  article.matched_sentences = {1, 2, 3, 5, 6, 7, 8, 10};
  const std::string line = ArticleJsonLine(article);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const json parsed = json::parse(line);
  EXPECT_EQ(parsed["type"], "article");
  EXPECT_EQ(parsed["url"], "https://127.0.0.1:8443/s?id=1001");
  // Counted up to the threshold; every sentence the page holds is `held`.
  EXPECT_EQ(parsed["matched"], 7);
  EXPECT_EQ(parsed["held"], 8);
  EXPECT_EQ(parsed["sentences"], 10);
  EXPECT_EQ(parsed["threshold"], 7);
  EXPECT_EQ(parsed["title"], "旧书店");
  EXPECT_DOUBLE_EQ(parsed["similarity"].get<double>(), 0.8);
  EXPECT_EQ(parsed["matched_sentences"], json::array({1, 2, 3, 5, 6, 7, 8, 10}));
}

TEST(CheckJsonTest, SummaryLineKeepsTheContract) {
  const CheckLedger ledger = SampleLedger();
  CheckOutcome outcome;
  outcome.verdict = CheckVerdict::kFound;
  outcome.ledger = std::make_shared<const CheckLedger>(ledger);
  outcome.figures.requests = 12;
  const json summary = json::parse(SummaryJsonLine(outcome));
  EXPECT_EQ(summary["type"], "summary");
  EXPECT_EQ(summary["verdict"], "found");
  EXPECT_EQ(summary["requests"], 12);
  EXPECT_EQ(summary["skipped_articles"], 37);
  EXPECT_EQ(summary["too_short"], 5);

  const json& sentences = summary["sentences"];
  ASSERT_EQ(sentences.size(), 4u);
  EXPECT_EQ(sentences[0]["number"], 1);
  EXPECT_EQ(sentences[0]["text"], "周末的早晨我喜欢一个人去老城区走一走");
  EXPECT_EQ(sentences[0]["search"], "answered");
  EXPECT_FALSE(sentences[0].contains("cause"));
  EXPECT_EQ(sentences[0]["found_in"],
            json::array({"https://127.0.0.1:8443/s?id=1001", ledger.articles[2].url}));
  EXPECT_EQ(sentences[1]["search"], "memory");
  EXPECT_EQ(sentences[2]["search"], "failed");
  EXPECT_EQ(sentences[2]["cause"], "timed_out");
  EXPECT_EQ(sentences[2]["found_in"], json::array());
  EXPECT_EQ(sentences[3]["search"], "not_searched");

  const json& articles = summary["articles"];
  ASSERT_EQ(articles.size(), 3u);
  EXPECT_EQ(articles[0]["url"], "https://127.0.0.1:8443/s?id=1001");
  EXPECT_EQ(articles[0]["title"], "老城区 & 早点");
  EXPECT_EQ(articles[0]["download"], "ok");
  EXPECT_FALSE(articles[0].contains("cause"));
  EXPECT_EQ(articles[0]["matched_sentences"], json::array({1, 2}));
  EXPECT_DOUBLE_EQ(articles[0]["similarity"].get<double>(), 0.5);
  EXPECT_EQ(articles[1]["download"], "failed");
  EXPECT_EQ(articles[1]["cause"], "http_error_status");
  EXPECT_EQ(articles[1]["matched_sentences"], json::array());
  EXPECT_EQ(articles[2]["download"], "memory");
  EXPECT_EQ(articles[2]["title"], "<script>alert(3)</script>");
}

// Beside the evidence, the main cause and the figures, in a fixed order;
// the failures by cause name.
TEST(CheckJsonTest, SummaryLineCarriesTheMainCauseAndTheFigures) {
  CheckOutcome outcome;
  outcome.verdict = CheckVerdict::kInconclusive;
  outcome.ledger = std::make_shared<const CheckLedger>(SampleLedger());
  CheckProgress& f = outcome.figures;
  f.searched = 2;
  f.not_searched = 1;
  f.articles_compared = 2;
  f.search_failures[FailureCause::kTimedOut] = 1;
  f.search_failures[FailureCause::kCertificateNotTrusted] = 1;
  f.search_failed = 2;
  f.article_failures[FailureCause::kHttpErrorStatus] = 1;
  f.articles_failed = 1;
  const std::string line = SummaryJsonLine(outcome);
  const nlohmann::ordered_json summary = nlohmann::ordered_json::parse(line);
  std::vector<std::string> keys;
  for (const auto& item : summary.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"type",
                                            "verdict",
                                            "sentences",
                                            "articles",
                                            "requests",
                                            "threshold",
                                            "skipped_articles",
                                            "too_short",
                                            "cause",
                                            "searched",
                                            "search_failed",
                                            "not_searched",
                                            "articles_compared",
                                            "articles_failed",
                                            "reported",
                                            "budget",
                                            "skipped_by_budget",
                                            "miss_chance",
                                            "search_failures",
                                            "article_failures"}));
  EXPECT_TRUE(summary["miss_chance"].is_null()) << "no budget cut this check short";
  // Of equal counts, the cause of the lower rank.
  EXPECT_EQ(summary["cause"], "timed_out");
  EXPECT_NE(line.find("\"search_failures\":{\"certificate_not_trusted\":1,\"timed_out\":1},"
                      "\"article_failures\":{\"http_error_status\":1}}"),
            std::string::npos)
      << line;
  EXPECT_EQ(summary["searched"], 2);
  EXPECT_EQ(summary["articles_failed"], 1);

  outcome.verdict = CheckVerdict::kFound;
  EXPECT_TRUE(json::parse(SummaryJsonLine(outcome))["cause"].is_null());
}

TEST(CheckJsonTest, VerdictNames) {
  const std::pair<CheckVerdict, const char*> names[] = {
      {CheckVerdict::kFound, "found"},           {CheckVerdict::kNotFound, "not_found"},
      {CheckVerdict::kNoSentences, "not_found"}, {CheckVerdict::kInconclusive, "inconclusive"},
      {CheckVerdict::kStopped, "interrupted"},
  };
  for (const auto& [verdict, name] : names) EXPECT_EQ(VerdictName(verdict), name);
}

TEST(CheckReportTest, EscapesEverythingFromOutside) {
  CheckLedger ledger = SampleLedger();
  ledger.sentences[3].text = "<img src=x onerror=alert(4)> & \"quoted\" 'single'";
  ledger.search_host = "<b>host</b>";
  const std::string html = RenderCheckReport(CheckVerdict::kFound, ledger);

  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("javascript:alert(1)//\""), std::string::npos);
  EXPECT_EQ(html.find("href=\"javascript"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(3)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(
      html.find("&lt;img src=x onerror=alert(4)&gt; &amp; &quot;quoted&quot; &#39;single&#39;"),
      std::string::npos);
  // The hostile address is shown as text, not as a link.
  EXPECT_NE(html.find("javascript:alert(1)//&quot;&gt;&lt;script&gt;alert(2)&lt;/script&gt;"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"https://127.0.0.1:8443/s?id=1001\""), std::string::npos);
}

TEST(CheckReportTest, IsSelfContainedAndForbidsScripts) {
  const std::string html = RenderCheckReport(CheckVerdict::kFound, SampleLedger());
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
  for (const char* outside : {"<script", "<link", "<iframe", "<img", "src=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

// A check none of whose searches was answered says so: "some" would
// understate it.
TEST(CheckReportTest, AllSearchesFailedIsSaidSo) {
  CheckLedger ledger = SampleLedger();
  for (LedgerSentence& sentence : ledger.sentences) {
    sentence.search = SearchState::kFailed;
    sentence.cause = FailureCause::kNameNotResolved;
    sentence.found_in.clear();
  }
  ledger.articles.clear();
  const std::string html = RenderCheckReport(CheckVerdict::kInconclusive, ledger);
  EXPECT_NE(html.find("结果不可靠：所有句子都未能检索"), std::string::npos);
  EXPECT_EQ(html.find("部分句子"), std::string::npos);
}

// Every sentence shows with a label of its state (readable without colour)
// and the failed one with its cause; the articles come by similarity.
TEST(CheckReportTest, MarksEverySentenceAndOrdersTheArticles) {
  const std::string html = RenderCheckReport(CheckVerdict::kInconclusive, SampleLedger());
  for (const LedgerSentence& sentence : SampleLedger().sentences) {
    EXPECT_NE(html.find(HtmlEscape(GbkToUtf8(sentence.text))), std::string::npos);
  }
  auto item = [&](int number) {
    const size_t begin = html.find("id=\"s" + std::to_string(number) + "\"");
    EXPECT_NE(begin, std::string::npos);
    return html.substr(begin, html.find("</li>", begin) - begin);
  };
  EXPECT_NE(item(1).find("✔ 已找到"), std::string::npos);
  EXPECT_NE(item(1).find(">文章 1</a>"), std::string::npos);
  EXPECT_NE(item(1).find("文章 2"), std::string::npos);  // the hostile one, not a link
  EXPECT_NE(item(2).find("✔ 已找到"), std::string::npos);
  EXPECT_NE(item(3).find("✖ 检索失败（服务器响应超时）"), std::string::npos);
  EXPECT_NE(item(4).find("－ 未检索"), std::string::npos);
  // When, on the reader's own clock with its offset (local_time_test checks
  // the clock itself).
  EXPECT_NE(html.find(WallClockText(LocalWallClock(SampleLedger().started))), std::string::npos);
  EXPECT_NE(html.find("结果不可靠：部分句子未能检索或部分文章未能下载"), std::string::npos);
  EXPECT_NE(html.find("<strong>50%</strong> 的句子（2/4）"), std::string::npos);
  EXPECT_NE(html.find("另有 37 个文章地址超出检测上限，未比对"), std::string::npos);
  EXPECT_NE(html.find("另有 5 段文字不足 14 个汉字，未检索"), std::string::npos);

  // Table: 50% (id=1001), then 25% (the hostile one), then the failed download.
  const size_t first = html.find("s?id=1001</a>");
  const size_t second = html.find("javascript:alert(1)", html.find("<table class=\"articles\""));
  const size_t third = html.find("✖ 未能下载（服务器返回错误）");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(html.find("1–2"), std::string::npos);
}

TEST(CheckReportTest, EscapeReplacesControlCharacters) {
  EXPECT_EQ(HtmlEscape("a\x01"
                       "b\tc\x7F"),
            "a\xEF\xBF\xBD"
            "b\tc\xEF\xBF\xBD");
  EXPECT_EQ(HtmlEscape("<&>\"'"), "&lt;&amp;&gt;&quot;&#39;");
}

class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("articlecheck-report-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path dir_;
};

TEST_F(ReportFileTest, ReplacesTheFileWholeAndLeavesNothingBehind) {
  const std::string path = (dir_ / "report.html").string();
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "first", &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, "second report", &error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "second report");
  EXPECT_EQ(Files(), std::vector<std::string>{"report.html"});
}

TEST_F(ReportFileTest, ProblemsAreOneLineAndKeepTheOldFile) {
  std::filesystem::create_directories(dir_ / "a folder");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically((dir_ / "a folder").string(), "x", &error));
  EXPECT_NE(error.find("a folder"), std::string::npos);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(Files(), std::vector<std::string>{"a folder"});

  EXPECT_EQ(ReportPathProblem((dir_ / "r.html").string()), "");
  EXPECT_EQ(Files(), std::vector<std::string>{"a folder"});  // the probe is gone
  const std::string missing = ReportPathProblem((dir_ / "no such folder" / "r.html").string());
  EXPECT_NE(missing.find("does not exist"), std::string::npos);
  EXPECT_EQ(missing.find('\n'), std::string::npos);
  std::ofstream(dir_ / "plain file") << "x";
  EXPECT_NE(ReportPathProblem((dir_ / "plain file" / "r.html").string()).find("is not a folder"),
            std::string::npos);
  EXPECT_NE(ReportPathProblem((dir_ / "a folder").string()).find("is a folder"), std::string::npos);
  EXPECT_NE(ReportPathProblem(""), "");
}

// Report paths are UTF-8 (the command line's arguments, the window's file
// names); a Chinese folder and file name must reach the file system as they
// are, on Windows through its wide names. The checks read the result back
// through paths made from char8_t strings, which the standard library
// converts by itself.
TEST_F(ReportFileTest, ChineseNamesReachTheFileSystemIntact) {
  const std::u8string folder_name = u8"检测 报告";
  const std::u8string file_name = u8"第一篇报告.html";
  const std::filesystem::path folder = dir_ / folder_name;
  std::filesystem::create_directories(folder);
  const std::string path = Utf8Path(folder / file_name);

  EXPECT_EQ(ReportPathProblem(path), "");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "first", &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, "<p>第二份</p>", &error)) << error;
  std::ifstream in(folder / file_name, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "<p>第二份</p>");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(Utf8Path(entry.path().filename()));
  }
  EXPECT_EQ(names, std::vector<std::string>{Utf8Path(file_name)});

  // A message names a missing Chinese folder in the same UTF-8.
  const std::string missing = Utf8Path(dir_ / u8"没有的文件夹");
  const std::string problem = ReportPathProblem(missing + "/r.html");
  EXPECT_NE(problem.find(missing + " "), std::string::npos) << problem;
}

}  // namespace
}  // namespace articlecheck

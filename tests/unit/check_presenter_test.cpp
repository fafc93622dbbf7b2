// What a window shows of a check, as the shared presenter decides it: event
// sequences told to a window's session (through its update queue, as a
// check's threads tell them) and what a window then shows: the status text,
// the status bar's tooltips, the rows, the menu and the progress display.
#include "app/shared/check_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shared/check_session.h"
#include "app/shared/window_surface.h"
#include "data/charset_codec.h"

namespace articlecheck {
namespace {

// Reads the char16_t units as their in-memory bytes and names them UTF-16LE, so it relies on a
// little-endian host. Its result makes failure messages and log entries readable.
std::string Utf8(const std::u16string& text) {
  return Recode(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2),
                "UTF-16LE", "UTF-8");
}

// A window that draws into plain values and logs each drawing call.
class RecordingSurface : public WindowSurface {
 public:
  void ShowStatusText(const std::u16string& text) override {
    status = text;
    log.push_back("status " + Utf8(text));
  }
  // Tips and progress are stored but not logged, so the log holds only status, row and clear
  // calls.
  void ShowStatusTips(const StatusTips& shown) override { tips = shown; }
  void ShowProgress(int shown) override { percent = shown; }
  void AppendRow(const ResultRow& row) override {
    rows.push_back(row);
    log.push_back("row " + Utf8(row.address));
  }
  void ClearRows() override {
    rows.clear();
    log.push_back("clear");
  }
  void ShowHighlight(const std::vector<SentenceSpan>& spans) override { highlight = spans; }

  std::u16string status;
  StatusTips tips;
  // -1 means ShowProgress was never called; every case without a Progress step expects -1.
  int percent = -1;
  std::vector<ResultRow> rows;
  std::vector<SentenceSpan> highlight;
  std::vector<std::string> log;
};

// A window's session over the recording surface; its update queue runs when
// the test says so, as a window's thread would after the wake.
class Harness {
 public:
  // The session gets the surface, default settings, a wake callback that does nothing, and a box
  // getter that reads box_ at call time, so clearing box_ later is seen. session_ is declared last
  // so that surface_ and box_ are built before it.
  Harness()
      : session_(
            surface_, Settings{}, [] {}, [this] { return box_; }) {
    session_.Open();
  }

  CheckEvents& events() { return session_.events(); }
  // 检测 with an empty box: no check starts, the list is emptied.
  void PressCheckOnAnEmptyBox() {
    box_.clear();
    // reminded_ keeps PressCheck's result; with an empty box it is expected to be true.
    reminded_ = session_.PressCheck();
  }
  // Runs the queued updates on the caller's thread, in place of the window's thread after the
  // wake.
  void Deliver() { session_.RunPending(); }

  RecordingSurface& surface() { return surface_; }
  const CheckPresenter& presenter() const { return session_.presenter(); }
  bool reminded() const { return reminded_; }

 private:
  RecordingSurface surface_;
  Text box_;
  bool reminded_ = false;
  CheckSession session_;
};

using Step = std::function<void(Harness&)>;

Step Started() {
  return [](Harness& h) { h.events().OnCheckStarted(); };
}
Step Refused() {
  return [](Harness& h) { h.events().OnCheckRefused(CheckRefusal::kCaFileUnreadable); };
}
Step Searching(int number) {
  return [number](Harness& h) { h.events().OnSentenceSearching(number); };
}
Step Searched(int number) {
  return [number](Harness& h) {
    h.events().OnSentenceSearched(number, SearchState::kAnswered, FailureCause::kNone);
  };
}
// The url and title are converted to GBK, and rows show them back as UTF-16. matched equals the
// number of held sentences, so the default {1, 2, 3} reports 3 of 8.
Step Listed(const char* url, std::vector<int> held = {1, 2, 3}, const char* title = "") {
  return [=](Harness& h) {
    ReportedArticle article;
    article.url = Utf8ToGbk(url);
    article.title = Utf8ToGbk(title);
    article.sentences = 8;
    article.threshold = 5;
    article.matched = static_cast<int>(held.size());
    article.matched_sentences = held;
    h.events().OnArticleListed(article);
  };
}
Step Progress(int sentences, int searched, int compared) {
  return [=](Harness& h) {
    CheckProgress progress;
    progress.sentences = sentences;
    progress.searched = searched;
    progress.articles_compared = compared;
    h.events().OnProgress(progress);
  };
}
// A verdict; `evidence` gives it a ledger, as every check's own outcome has.
Step Finished(CheckVerdict verdict, std::function<void(CheckOutcome&)> more = nullptr,
              bool evidence = true) {
  return [=](Harness& h) {
    CheckOutcome outcome;
    outcome.verdict = verdict;
    // Without a ledger there is nothing to export, as the case without evidence shows: its menu
    // has export_report off.
    if (evidence) outcome.ledger = std::make_shared<CheckLedger>();
    if (more) more(outcome);
    h.events().OnCheckFinished(outcome);
  };
}
Step Deliver() {
  return [](Harness& h) { h.Deliver(); };
}
Step PressCheckOnAnEmptyBox() {
  return [](Harness& h) { h.PressCheckOnAnEmptyBox(); };
}

// The status texts shown while a check starts, while a search runs and once an article is found.
const std::u16string kStarting = u" 正在启动多线程处理检测文本……";
const std::u16string kSearching = u"检测相似度70%以上的文章中……";
const std::u16string kFound = u"检测成功，双击查看相似文章……";
// Ends with the memory_problem text the inconclusive cases pass in; the presenter shows it as the
// bar tooltip.
const std::u16string kMemoryNote = u"本次检测未能使用以往检测的记录：数据库已锁定";

TEST(CheckPresenterTest, EventSequencesGiveWhatTheWindowShows) {
  struct Case {
    const char* name;
    std::vector<Step> steps;  // then whatever is queued is delivered
    std::u16string status;
    std::vector<std::u16string> rows;  // their addresses
    std::u16string bar_tip;
    // The end text's tooltip: "" none; otherwise a piece it begins with.
    std::u16string end_tip_start;
    ResultMenuState menu_on_first_row;
    int percent = -1;
  };
  const ResultMenuState nothing;
  // The first two flags are both set for a row with a web address and both clear for a file:
  // address. The third is export_report.
  const ResultMenuState web_row{true, true, false};
  const ResultMenuState report_only{false, false, true};
  // Steps only queue updates, and everything is drawn at the final Deliver. In the case that
  // empties the box between two Listed steps, the press runs at once while the old row is still
  // queued, and that row is expected never to show. In the progress case 23 of 83 sentences are
  // searched and the window is expected to show 27 percent.
  const Case cases[] = {
      {"a check starts", {Started()}, kStarting, {}, u"", u"", nothing},
      {"a CA file that cannot be read",
       {Refused()},
       u"无法读取 CA 证书文件，检测没有开始：请在设置（Ctrl+,）中改正 CA 证书文件。",
       {},
       u"",
       u"",
       nothing},
      {"every search that begins says so",
       {Started(), Searching(1), Searched(1), Searching(2)},
       kSearching,
       {},
       u"",
       u"",
       nothing},
      {"a listed article is a row and the found text",
       {Started(), Searching(1), Listed("https://a.example/s?id=1")},
       kFound,
       {u"https://a.example/s?id=1"},
       u"",
       u"",
       web_row},
      {"a listed text that is no web address is neither opened nor copied",
       {Started(), Listed("file:///etc/passwd")},
       kFound,
       {u"file:///etc/passwd"},
       u"",
       u"",
       nothing},
      {"a running check tells how far it is",
       {Started(), Progress(83, 23, 4)},
       kStarting,
       {},
       u"已检索 23/83 句，已比对文章 4 篇",
       u"",
       nothing,
       27},
      {"nothing found, with the text's short pieces noted",
       {Started(), Searching(1), Progress(3, 3, 1),
        Finished(CheckVerdict::kNotFound, [](CheckOutcome& o) { o.figures.too_short = 2; })},
       u"检测完成，未发现相似文章。",
       {},
       u"另有 2 段文字不足 14 个汉字，没有检索。",
       u"",
       report_only},
      {"nothing found once the writer's own pages were left out, which the tooltip says",
       {Started(), Finished(CheckVerdict::kNotFound,
                            [](CheckOutcome& o) {
                              // Each figure adds its own sentence to the bar tooltip, and the two
                              // sentences are joined by one newline.
                              o.figures.too_short = 2;
                              o.figures.own_left_out = 3;
                            })},
       u"检测完成，未发现相似文章。",
       {},
       u"另有 2 段文字不足 14 个汉字，没有检索。\n"
       u"有 3 个搜索结果是自己的网址（设置中的“自己的网址”），没有下载和列出。",
       u"",
       report_only},
      {"found: the found text stays and the report can be exported",
       {Started(), Listed("https://a.example/s?id=1"),
        Finished(CheckVerdict::kFound, [](CheckOutcome& o) { o.figures.reported = 1; })},
       kFound,
       {u"https://a.example/s?id=1"},
       u"",
       u"",
       {true, true, true}},
      {"inconclusive: advice over the end text, the memory note after it",
       {Started(), Finished(CheckVerdict::kInconclusive,
                            [](CheckOutcome& o) {
                              o.figures.articles_failed = 1;
                              o.figures.article_failures[FailureCause::kTimedOut] = 1;
                              o.memory_problem = "数据库已锁定";
                            })},
       u"检测未完成：部分文章未能下载（服务器响应超时），结果不可靠。",
       {},
       kMemoryNote,
       u"baijiahao.baidu.com",
       report_only},
      {"stopped before anything was listed",
       {Started(), Searching(1), Finished(CheckVerdict::kStopped)},
       u"检测已停止。",
       {},
       u"",
       u"",
       report_only},
      {"stopped after listing keeps the found text",
       {Started(), Listed("https://a.example/s?id=1"),
        Finished(CheckVerdict::kStopped, [](CheckOutcome& o) { o.figures.reported = 1; })},
       kFound,
       {u"https://a.example/s?id=1"},
       u"",
       u"",
       {true, true, true}},
      {"an outcome without evidence leaves nothing to export",
       {Finished(CheckVerdict::kNotFound, nullptr, false)},
       u"检测完成，未发现相似文章。",
       {},
       u"",
       u"",
       nothing},
      {"a row queued before the list was emptied never shows",
       {Started(), Listed("https://old.example/s?id=1"), Searching(2), PressCheckOnAnEmptyBox(),
        Listed("https://new.example/s?id=2")},
       kFound,
       {u"https://new.example/s?id=2"},
       u"",
       u"",
       web_row},
      {"emptying the list takes the rows and the end text's tooltip, not the status",
       {Started(), Listed("https://a.example/s?id=1"),
        Finished(CheckVerdict::kInconclusive,
                 [](CheckOutcome& o) {
                   // After Deliver, the press on an empty box clears the rows and the end text's
                   // tooltip. The inconclusive status and the memory note in the bar tooltip stay.
                   o.figures.search_failed = 1;
                   o.figures.search_failures[FailureCause::kNameNotResolved] = 1;
                   o.memory_problem = "数据库已锁定";
                 }),
        Deliver(), PressCheckOnAnEmptyBox()},
       u"检测未完成：所有句子都未能检索（无法解析域名），结果不可靠。",
       {},
       kMemoryNote,
       u"",
       report_only},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    for (const Step& step : c.steps) step(h);
    // Whatever the steps left queued is drawn before anything is compared.
    h.Deliver();
    const RecordingSurface& shown = h.surface();
    EXPECT_EQ(Utf8(shown.status), Utf8(c.status));
    // The presenter's own state must match what it drew.
    EXPECT_EQ(h.presenter().status_text(), shown.status);
    std::vector<std::u16string> addresses;
    for (const ResultRow& row : shown.rows) addresses.push_back(row.address);
    EXPECT_EQ(addresses, c.rows);
    EXPECT_EQ(h.presenter().rows(), shown.rows);
    EXPECT_EQ(Utf8(shown.tips.bar), Utf8(c.bar_tip));
    if (c.end_tip_start.empty()) {
      EXPECT_EQ(Utf8(shown.tips.end_text), "");
      // With no end text, Single() gives the bar tooltip; otherwise it gives the end text, which
      // already ends with the notes.
      EXPECT_EQ(shown.tips.Single(), shown.tips.bar);
    } else {
      EXPECT_NE(shown.tips.end_text.find(c.end_tip_start), std::u16string::npos)
          << Utf8(shown.tips.end_text);
      EXPECT_EQ(shown.tips.Single(), shown.tips.end_text);
    }
    if (!shown.tips.end_text.empty() && !shown.tips.bar.empty()) {
      // The notes close the advice, apart from it.
      const std::u16string tail = u"\n\n" + shown.tips.bar;
      ASSERT_GT(shown.tips.end_text.size(), tail.size());
      EXPECT_EQ(shown.tips.end_text.substr(shown.tips.end_text.size() - tail.size()), tail);
    }
    EXPECT_EQ(h.presenter().MenuFor(0), c.menu_on_first_row);
    const ResultMenuState over_no_row{false, false, c.menu_on_first_row.export_report};
    EXPECT_EQ(h.presenter().MenuFor(-1), over_no_row);
    EXPECT_EQ(shown.percent, c.percent);
  }
}

TEST(CheckPresenterTest, AListedArticlesRowComesBeforeTheFoundTextWithItsTooltip) {
  Harness h;
  Started()(h);
  Searching(1)(h);
  Listed("https://a.example/s?id=7", {1, 2, 3, 5, 6, 7, 8}, "<b>春日</b>游记")(h);
  Listed("https://a.example/s?id=8", {4})(h);
  // Events only queue updates; nothing reaches the surface until Deliver.
  EXPECT_TRUE(h.surface().log.empty()) << "nothing is drawn before the window's thread runs";
  h.Deliver();
  // Each article's row is drawn before the found status is set again, and the status is set once
  // per listed article.
  EXPECT_EQ(h.surface().log,
            (std::vector<std::string>{"status " + Utf8(kStarting), "status " + Utf8(kSearching),
                                      "row https://a.example/s?id=7", "status " + Utf8(kFound),
                                      "row https://a.example/s?id=8", "status " + Utf8(kFound)}));
  ASSERT_EQ(h.surface().rows.size(), 2u);
  const ResultRow& first = h.surface().rows[0];
  EXPECT_EQ(first.title, u"<b>春日</b>游记");
  // 7 of 8 is 87.5% and shows as 88%, and 1 of 8 shows as 13%, so halves round upward. The title
  // keeps its markup as given.
  EXPECT_EQ(first.share, u"7/8 句（88%）");
  EXPECT_EQ(first.tooltip, u"<b>春日</b>游记\n7/8 句（88%）");
  EXPECT_EQ(first.sentences, (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
  // With no title, the tooltip is the share line alone.
  EXPECT_EQ(h.surface().rows[1].tooltip, u"1/8 句（13%）");
  EXPECT_EQ(h.presenter().WebAddressOf(0), u"https://a.example/s?id=7");
  // An index past the last row gives an empty address.
  EXPECT_EQ(h.presenter().WebAddressOf(2), u"") << "no such row";

  // 检测 with an empty box reminds and empties the list.
  h.PressCheckOnAnEmptyBox();
  EXPECT_TRUE(h.reminded());
  EXPECT_TRUE(h.surface().rows.empty());
  EXPECT_EQ(h.presenter().row(0), nullptr);
}

// Events told from several threads at once reach the window in the order
// each thread told them.
TEST(CheckPresenterTest, EachThreadsEventsArriveInItsOrder) {
  Harness h;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&h, t] {
      for (int i = 0; i < 20; ++i) {
        // Ids are t*100+i, so a row's id gives back its thread (id / 100) and its position in that
        // thread (id % 100).
        Listed(("https://a.example/s?id=" + std::to_string(t * 100 + i)).c_str())(h);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  h.Deliver();
  ASSERT_EQ(h.surface().rows.size(), 80u);
  std::vector<int> next(4, 0);
  for (const ResultRow& row : h.surface().rows) {
    const int id = std::stoi(Utf8(row.address.substr(row.address.find(u'=') + 1)));
    // next[t] is the next position expected from thread t. Threads may interleave, but each
    // thread's own rows must appear in the order that thread sent them.
    EXPECT_EQ(id % 100, next[id / 100]++) << Utf8(row.address);
  }
}

TEST(CheckPresenterTest, SelectedRowHighlightsTheSentencesItsArticleHolds) {
  RecordingSurface surface;
  // The presenter is driven directly, with no session or queue, so each call draws at once.
  CheckPresenter presenter(surface, Settings{});
  ReportedArticle article;
  article.url = "https://a.example/s?id=1";
  article.sentences = 3;
  article.matched_sentences = {1, 3};
  presenter.OnArticleListed(article);
  const TextList sentences = {Utf8ToGbk("甲乙丙。"), Utf8ToGbk("丁戊己。"), Utf8ToGbk("庚辛壬。")};
  const std::u16string box = u"甲乙丙。丁戊己。\n庚辛壬。";

  presenter.SelectRow(0, box, sentences);
  // In the box, sentence 1 starts at UTF-16 offset 0 and sentence 2 at 4, a newline sits at 8, and
  // sentence 3 starts at 9, each 4 units long. Held sentences 1 and 3 give these two spans, found
  // from the GBK sentence list.
  const std::vector<SentenceSpan> held = {{0, 4}, {9, 4}};
  EXPECT_EQ(surface.highlight, held);
  EXPECT_EQ(presenter.highlight(), held);
  presenter.SelectRow(-1, box, sentences);
  EXPECT_TRUE(surface.highlight.empty()) << "no selection, no highlight";
  presenter.SelectRow(0, box, sentences);
  // Starting a new list clears the highlight, and row 0 of the new empty list holds no sentences.
  presenter.StartList(Settings{});
  EXPECT_TRUE(surface.highlight.empty()) << "a new list clears the highlight";
  presenter.SelectRow(0, box, sentences);
  EXPECT_TRUE(surface.highlight.empty()) << "a row of an emptied list holds nothing";
}

}  // namespace
}  // namespace articlecheck

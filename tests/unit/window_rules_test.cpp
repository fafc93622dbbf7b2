// The window's rules that need no window: which addresses go to the
// desktop, the line ends of a text taken from the edit box, where the
// sentences an article holds stand in it, a row's tooltip and the report's
// suggested file name.
#include <gtest/gtest.h>

#include <string>

#include "app/shared/line_ends.h"
#include "app/shared/progress_tip.h"
#include "app/shared/report_name.h"
#include "app/shared/row_tooltip.h"
#include "app/shared/sentence_spans.h"
#include "app/shared/utf16_text.h"
#include "app/shared/web_address.h"
#include "data/charset_codec.h"

namespace articlecheck {
namespace {

TEST(WebAddressTest, OnlyWebAddressesWithAHostAndNoBlankOpen) {
  struct Case {
    std::u16string address;
    bool opens;
  };
  const Case cases[] = {
      {u"https://baijiahao.baidu.com/s?id=1001", true},
      {u"http://localhost:8443/s?id=1", true},
      {u"https://例子.中国/s?id=1", true},
      {u"", false},
      {u"https://", false},
      {u"https:///etc/passwd", false},
      {u"https://?x", false},
      {u"HTTPS://host/", false},  // the list holds lower-case schemes only
      {u"file:///C:/Windows/system32/calc.exe", false},
      {u"C:\\Windows\\notepad.exe", false},
      {u"javascript:alert(1)", false},
      {u"ftp://host/file", false},
      {u"https://host/a b", false},
      {u"https://host/\"x\" --flag", false},
      {u"https://host/\r\nx", false},
      {u"https://host/\tx", false},
      {u"https://host/\u3000x", false},
      {u"https://host/\u2028x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebAddress(c.address), c.opens) << std::string(c.address.begin(), c.address.end());
  }
}

TEST(LineEndsTest, EveryLineBreakBecomesCrLf) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"", u""},
      {u"一段", u"一段"},
      {u"a\nb", u"a\r\nb"},
      {u"a\r\nb", u"a\r\nb"},
      {u"a\rb", u"a\r\nb"},
      {u"a\r\r\nb", u"a\r\n\r\nb"},
      {u"a\n\rb", u"a\r\n\r\nb"},
      {u"a\u2028b\u2029c", u"a\r\nb\r\nc"},
      {u"\n\n", u"\r\n\r\n"},
      {u"a\r", u"a\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithCrLfLineEnds(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(SentenceSpansTest, HeldSentencesAreFoundInTextOrderWhereTheyStand) {
  // Positions count UTF-16 units: the emoji before the second paragraph is
  // two of them, and a paragraph end is one (as the native edit box counts)
  // or two.
  const std::u16string text = u"春天来了。花开了！\r春天来了。\U0001F600夏天到了？";
  const TextList sentences = {Utf8ToGbk("春天来了。"), Utf8ToGbk("花开了！"),
                              Utf8ToGbk("春天来了。"), Utf8ToGbk("夏天到了？")};
  struct Case {
    const char* name;
    std::vector<int> numbers;
    std::vector<SentenceSpan> spans;
  };
  const Case cases[] = {
      {"none held", {}, {}},
      {"a repeated sentence at each of its places", {1, 3}, {{0, 5}, {10, 5}}},
      {"after a surrogate pair", {4}, {{17, 5}}},
      {"every one", {1, 2, 3, 4}, {{0, 5}, {5, 4}, {10, 5}, {17, 5}}},
      {"numbers outside the check give nothing", {0, 5, -1, 2}, {{5, 4}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeldSentenceSpans(text, sentences, c.numbers), c.spans) << c.name;
  }

  // A sentence the edited text no longer holds is skipped, and the next one
  // is looked for from where the last one found ended.
  const std::vector<SentenceSpan> spans =
      LocateSentences(u"甲乙。丙丁。甲乙。", {u"甲乙。", u"戊己。", u"甲乙。", u""});
  const std::vector<SentenceSpan> expected = {{0, 3}, {-1, 0}, {6, 3}, {-1, 0}};
  EXPECT_EQ(spans, expected);
}

TEST(RowTooltipTest, TitleAboveTheShareOfTheTextTheArticleHolds) {
  struct Case {
    const char* title;  // UTF-8
    std::vector<int> held;
    int sentences;
    std::u16string tooltip;
  };
  const Case cases[] = {
      {"春日游记", {1, 2, 3, 5, 6, 7, 8}, 8, u"春日游记\n7/8 句（88%）"},
      {"", {4}, 8, u"1/8 句（13%）"},
      {"", {1}, 3, u"1/3 句（33%）"},
      {"", {1, 2}, 3, u"2/3 句（67%）"},
      {"", {1}, 200, u"1/200 句（1%）"},  // one half rounds up
      {"", {}, 0, u"0/0 句（0%）"},
      {"<b>x</b> &amp;", {1}, 1, u"<b>x</b> &amp;\n1/1 句（100%）"},  // plain text as it came
  };
  for (const Case& c : cases) {
    ReportedArticle article;
    article.title = Utf8ToGbk(c.title);
    article.sentences = c.sentences;
    article.matched_sentences = c.held;
    EXPECT_EQ(RowTooltipText(article), c.tooltip) << c.title << " " << c.sentences;
  }
  EXPECT_EQ(Utf8ToUtf16("a\xFF\xF0\x9F\x98\x80"), u"a\uFFFD\U0001F600");
}

TEST(ProgressTipTest, SearchesEndedOfAllSentencesAndArticlesComparedAnyWay) {
  struct Case {
    const char* name;
    int sentences, searched, failed, compared, remembered, shared;
    std::u16string tip;
    int percent;
  };
  const Case cases[] = {
      {"before the sentences are known", 0, 0, 0, 0, 0, 0, u"", 0},
      {"at the start", 83, 0, 0, 0, 0, 0, u"已检索 0/83 句，已比对文章 0 篇", 0},
      // Remembered searches are among the answered ones; failed ones ended too.
      {"under way", 83, 20, 3, 4, 2, 1, u"已检索 23/83 句，已比对文章 7 篇", 27},
      {"all ended", 3, 2, 1, 1, 0, 0, u"已检索 3/3 句，已比对文章 1 篇", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckProgress progress;
    progress.sentences = c.sentences;
    progress.searched = c.searched;
    progress.search_failed = c.failed;
    progress.articles_compared = c.compared;
    progress.articles_remembered = c.remembered;
    progress.articles_shared = c.shared;
    EXPECT_EQ(ProgressTipText(progress), c.tip);
    EXPECT_EQ(ProgressPercent(progress), c.percent);
  }
}

TEST(ReportNameTest, SuggestedNameSortsByTheMinuteItWasSaved) {
  EXPECT_EQ(DefaultReportFileName({2026, 12, 3, 8, 5}), u"检测报告-20261203-0805.html");
  EXPECT_EQ(DefaultReportFileName({2027, 1, 31, 23, 59}), u"检测报告-20270131-2359.html");
}

}  // namespace
}  // namespace articlecheck

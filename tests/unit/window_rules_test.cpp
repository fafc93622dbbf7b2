// The window's rules that need no window: which addresses go to the
// desktop, the line ends of a text taken from the edit box, where the
// sentences an article holds stand in it, a row's tooltip, the report's
// suggested file name and where the native settings dialog's controls sit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/shared/line_ends.h"
#include "app/shared/progress_tip.h"
#include "app/shared/report_name.h"
#include "app/shared/row_tooltip.h"
#include "app/shared/sentence_spans.h"
#include "app/shared/settings_layout.h"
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
      {u"HTTPS://host/", true},  // any letter case, as the article addresses come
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

// Texts of any height: each gets at least its own, nothing overlaps, the
// dialog holds it all, and a taller text moves down only what is under it.
TEST(SettingsLayoutTest, EveryTextHasItsHeightAndNothingOverlaps) {
  SettingsTextHeights plain;
  plain.line = 16;
  plain.cookie_hint = 32;
  SettingsTextHeights crowded = plain;
  crowded.problems.fill(3 * 16);  // a three-line message under every field
  crowded.cookie_hint = 3 * 16;
  crowded.notice = 8 * 16;
  SettingsTextHeights large_font;
  large_font.line = 22;
  large_font.problems[static_cast<int>(SettingField::kProxy)] = 4 * 22;
  large_font.cookie_hint = 3 * 22;
  large_font.notice = 22;
  struct Case {
    const char* name;
    SettingsTextHeights heights;
  } const cases[] = {{"no message", plain}, {"crowded", crowded}, {"large font", large_font}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsPlaces p = PlaceSettingsControls(c.heights);
    std::vector<std::pair<std::string, ControlPlace>> all = {
        {"toggle", p.show_cookies}, {"browse", p.browse}, {"hint", p.cookie_hint},
        {"notice", p.notice},       {"save", p.save},     {"cancel", p.cancel}};
    for (SettingField field : kSettingFields) {
      const std::size_t i = static_cast<std::size_t>(field);
      const std::string key = SettingKey(field);
      all.push_back({key + " caption", p.captions[i]});
      all.push_back({key + " field", p.fields[i]});
      all.push_back({key + " problem", p.problems[i]});
      EXPECT_GE(p.problems[i].height, std::max(c.heights.problems[i], c.heights.line)) << key;
      EXPECT_EQ(p.problems[i].width, kSettingsMessageWidth) << key;
    }
    EXPECT_GE(p.cookie_hint.height, c.heights.cookie_hint);
    EXPECT_EQ(p.cookie_hint.width, kSettingsMessageWidth);
    EXPECT_GE(p.notice.height, std::max(c.heights.notice, 5 * c.heights.line));
    EXPECT_EQ(p.notice.width, kSettingsNoticeWidth);
    for (std::size_t a = 0; a < all.size(); ++a) {
      const ControlPlace& r = all[a].second;
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0 &&
                  r.left + r.width <= kSettingsClientWidth && r.top + r.height <= p.client_height)
          << all[a].first << " " << r.left << "," << r.top << " " << r.width << "x" << r.height;
      for (std::size_t b = a + 1; b < all.size(); ++b) {
        const ControlPlace& q = all[b].second;
        const bool apart = r.left + r.width <= q.left || q.left + q.width <= r.left ||
                           r.top + r.height <= q.top || q.top + q.height <= r.top;
        EXPECT_TRUE(apart) << all[a].first << " overlaps " << all[b].first;
      }
    }
    // The rows keep their order, the hint under the cookie row's message.
    int above = 0;
    for (SettingField field : kSettingsRowOrder) {
      EXPECT_GT(p.fields[static_cast<std::size_t>(field)].top, above) << SettingKey(field);
      above = p.fields[static_cast<std::size_t>(field)].top;
    }
    const ControlPlace& cookie_problem =
        p.problems[static_cast<std::size_t>(SettingField::kCookieList)];
    EXPECT_EQ(p.cookie_hint.top, cookie_problem.top + cookie_problem.height);
  }

  // Without messages the dialog keeps its size; each extra line of a message
  // makes it one line taller.
  const SettingsPlaces before = PlaceSettingsControls(plain);
  // Nine rows of 44 pixels (the budget, the interval and the own addresses
  // the last three).
  EXPECT_EQ(before.client_height, 582);
  EXPECT_EQ(before.save, (ControlPlace{372, 544, 84, 26}));
  SettingsTextHeights two_lines = plain;
  two_lines.problems[static_cast<std::size_t>(SettingField::kProxy)] = 2 * 16;
  const SettingsPlaces after = PlaceSettingsControls(two_lines);
  EXPECT_EQ(after.client_height, before.client_height + 16);
  const std::size_t ca = static_cast<std::size_t>(SettingField::kCaFile);
  const std::size_t cookies = static_cast<std::size_t>(SettingField::kCookieList);
  EXPECT_EQ(after.fields[ca].top, before.fields[ca].top + 16);
  EXPECT_EQ(after.fields[cookies], before.fields[cookies]);
}

}  // namespace
}  // namespace articlecheck

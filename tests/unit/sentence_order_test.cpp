#include "check/sentence_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

Text G(std::string_view utf8) { return Utf8ToGbk(utf8); }

TEST(SentenceWeightTest, CountsWordsNotPunctuation) {
  const struct {
    const char* name;
    std::string utf8;
    double weight;
  } cases[] = {
      {"two everyday characters", "的是", 2.0},
      {"two rarer characters", "鳄鲸", 3.6},
      {"a Latin name of six letters", "Debian", 2.0 + 6 * 0.25},
      {"a name longer than twelve counts twelve", "abcdefghijklmnopq", 2.0 + 12 * 0.25},
      {"full-width letters run with ASCII digits", "ＡＢ12", 2.0 + 4 * 0.25},
      {"a lone letter", "的x的", 2.5},
      {"punctuation, symbols and spaces weigh nothing", "的，。“” !?的", 2.0},
      {"only the first 38 characters are read", std::string(40 * 3, ' '), 0},
      // 转, 请 and 明 are everyday characters, 载 and 注 are not.
      {"a stock phrase weighs a third", "转载请注明", (1.0 + 1.8 + 1.0 + 1.8 + 1.0) / 3},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SentenceWeight(G(c.utf8)), c.weight, 1e-9);
  }
  // Forty rare characters: the 39th and 40th are past what a query reads.
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "鳄";
  EXPECT_NEAR(SentenceWeight(G(forty)), 38 * 1.8, 1e-9);
}

TEST(BudgetSearchOrderTest, MostTellingFirst) {
  // Three sentences: one per part of the text, so a single round orders them
  // by weight alone.
  const struct {
    const char* name;
    std::vector<const char*> sentences;
    std::vector<int> order;
  } cases[] = {
      {"longer before shorter",
       {"我们今天去了学校然后回家了", "我们今天去了学校然后又一起回家吃了饭", "我们去了学校"},
       {1, 0, 2}},
      {"rare characters before everyday ones of the same length",
       {"我们今天去了学校然后回家了", "鳄鱼潜伏在沼泽边缘伺机捕猎", "他们今天去了学校然后回家了"},
       {1, 0, 2}},
      {"a Latin name and a version before plain prose",
       {"我们今天去了学校然后回家了", "我们今天去了学校然后回家了吗",
        "在Debian 12中启用backports仓库"},
       {2, 1, 0}},
      {"a stock phrase after prose of its length",
       {"转载请注明出处并保留原文链接地址", "鳄鱼潜伏在沼泽边缘伺机捕猎",
        "我们今天去了学校然后回家了"},
       {1, 2, 0}},
      {"equal weights in text order",
       {"我们去了学校", "我们去了学校吗", "他们去了学校"},
       {1, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextList sentences;
    for (const char* s : c.sentences) sentences.push_back(G(s));
    EXPECT_EQ(BudgetSearchOrder(sentences), c.order);
  }
}

TEST(BudgetSearchOrderTest, SpreadsOverBeginningMiddleAndEnd) {
  // The nine heaviest sentences all open the text; the plain ones fill its
  // middle and end. The first three searches still take one sentence from
  // each third, and the order holds every sentence once.
  TextList sentences;
  for (int i = 0; i < 9; ++i)
    sentences.push_back(G("在Debian中配置apt-pinning的优先级第" + std::to_string(i)));
  for (int i = 0; i < 18; ++i) {
    sentences.push_back(G("我们今天去了学校然后回家了" + std::string(i % 2 ? "吗" : "")));
    sentences.back() += std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i / 2);
  }
  const std::vector<int> order = BudgetSearchOrder(sentences);
  ASSERT_EQ(order.size(), sentences.size());
  std::vector<int> thirds;
  for (int k = 0; k < 3; ++k) thirds.push_back(order[k] * 3 / 27);
  std::sort(thirds.begin(), thirds.end());
  EXPECT_EQ(thirds, (std::vector<int>{0, 1, 2}));
  EXPECT_LT(order[0], 9);  // the heaviest of the round leads it
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(sentences.size());
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted, all);
}

TEST(BudgetSearchOrderTest, RepeatedSentencesComeLastAndShortListsWork) {
  const Text a = G("鳄鱼潜伏在沼泽边缘伺机捕猎");
  const Text b = G("我们今天去了学校然后回家了");
  const Text c = G("在Debian 12中启用backports仓库");
  // Parts: {0, 1}, {2, 3}, {4}; the repeats at 2 and 4 leave the third empty.
  EXPECT_EQ(BudgetSearchOrder({a, b, a, c, a}), (std::vector<int>{0, 3, 1, 2, 4}));
  EXPECT_EQ(BudgetSearchOrder({}), std::vector<int>{});
  EXPECT_EQ(BudgetSearchOrder({b}), std::vector<int>{0});
  EXPECT_EQ(BudgetSearchOrder({b, c}), (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace articlecheck

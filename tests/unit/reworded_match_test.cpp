/*
 * Tests CompareReworded, which takes a list of GBK sentences and a GBK page and returns one match
 * per sentence. Each match carries a label (verbatim, reworded or absent), the byte span of the
 * passage that matched, and a share score. Cases are written in UTF-8 and converted through G, and
 * most are padded with unrelated filler so the match has to be found inside a longer page. The
 * tests cover labelling across kinds of rewording, recovery of the matched passage, resistance to
 * a repeated shared phrase, and huge or empty input.
 */
#include "check/reworded_match.h"

#include <gtest/gtest.h>

#include <string>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

// Every sentence and page below passes through here, so CompareReworded only ever sees GBK bytes,
// never UTF-8.
std::string G(const char* utf8) { return Utf8ToGbk(utf8); }

// Unrelated prose placed around each passage, so a hit must be located inside the page rather than
// cover it whole; the last test also uses it as a sentence that must come back verbatim.
const std::string kFiller =
    G("天气晴朗的早晨我们沿着河岸散步，看到许多老人在练习太极拳，孩子们在草地上追逐嬉戏。");

// One table row: the label expected when this single sentence is checked against this page.
struct MatchCase {
  const char* name;
  std::string sentence;
  std::string page;
  SentenceHold hold;
};

TEST(CompareRewordedTest, LabelsVerbatimRewordedAndAbsent) {
  const std::string original = G("旧书店的老板每天清晨打开木门，把昨天收来的旧书一本本擦干净");
  // Two filler copies between the fragments of the spread-out row keep each piece far from the
  // next, so the sentence's words never form one stretch.
  const std::string kFar = kFiller + kFiller;
  // The invalid-GBK row expects kReworded: the leading stray bytes differ on each side and the
  // comma is missing from the page, so no byte-for-byte hit exists, yet the readable text must
  // still count as reworded.
  const MatchCase cases[] = {
      {"held byte for byte", original, kFiller + original + kFiller, SentenceHold::kVerbatim},
      {"punctuation and one character changed", original,
       kFiller + G("旧书店的老板每日清晨打开木门；把昨天收来的旧书一本本擦干净") + kFiller,
       SentenceHold::kReworded},
      {"synonyms, a function word and clauses reordered", original,
       kFiller + G("他把昨日收来的旧书一本一本擦干净，旧书店的老板每天清早都打开木门") + kFiller,
       SentenceHold::kReworded},
      {"traditional characters and full-width letters",
       G("老板说这个网站的ABC版本已经关闭了很多年"),
       kFiller + G("老闆說這個網站的ＡＢＣ版本已經關閉了很多年") + kFiller,
       SentenceHold::kReworded},
      {"same topic in other words", original,
       kFiller + G("这家书店开了三十年，店主喜欢收集各地的地图和老照片") + kFiller,
       SentenceHold::kAbsent},
      {"the words spread over the page, not in one stretch", original,
       G("旧书店") + kFar + G("的老板每天") + kFar + G("清晨打开木门") + kFar + G("把昨天收来的") +
           kFar + G("旧书一本本擦干净"),
       SentenceHold::kAbsent},
      {"a page of only punctuation and digits", original,
       G("。，！？……——1234567890；：“”") + std::string(2000, '7'), SentenceHold::kAbsent},
      {"a sentence of only punctuation on a page of it", G("，，，。。。！！！？？？……——"),
       kFiller + G("。。。") + kFiller, SentenceHold::kAbsent},
      {"invalid GBK on both sides", std::string("\xFF\x81\x7F\x80", 4) + original,
       std::string("\xFF\xFF\x81", 3) +
           G("旧书店的老板每天清晨打开木门把昨天收来的旧书一本本擦干净"),
       SentenceHold::kReworded},
  };
  for (const auto& c : cases) {
    // Each sentence is passed alone, so exactly one match must come back; the row name tags any
    // failure.
    const auto matches = CompareReworded({c.sentence}, c.page);
    ASSERT_EQ(matches.size(), 1u) << c.name;
    EXPECT_EQ(matches[0].hold, c.hold) << c.name;
  }
}

TEST(CompareRewordedTest, KeepsThePassageThatMatched) {
  const std::string passage = G("旧书店的老板每日清晨打开木门；把昨天收来的旧书一本本擦干净");
  // Quotation marks right around the passage check that passage_begin and passage_end stop at the
  // passage and take in neither quote nor filler.
  const std::string page = kFiller + G("“") + passage + G("”") + kFiller;
  const auto matches =
      CompareReworded({G("旧书店的老板每天清晨打开木门，把昨天收来的旧书一本本擦干净")}, page);
  ASSERT_EQ(matches[0].hold, SentenceHold::kReworded);
  EXPECT_EQ(
      page.substr(matches[0].passage_begin, matches[0].passage_end - matches[0].passage_begin),
      passage);
  // One character and one punctuation mark differ, so the share must be high but still short of
  // 1.0.
  EXPECT_GT(matches[0].share, 0.8);
  EXPECT_LT(matches[0].share, 1.0);
}

// A page repeating one phrase the text's sentences share holds at most one
// of them through it, however often it repeats it.
TEST(CompareRewordedTest, RepetitionAloneIsNoCopy) {
  const std::string phrase = G("根据本公司的有关规定和要求");
  TextList alike;
  for (const char* tail : {"请各位", "务必遵守", "认真执行", "不得违反", "按时完成"})
    alike.push_back(phrase + G(tail));
  // The held count is checked at 2, 50 and 5000 repeats and must stay at most one whatever the
  // repetition.
  for (int repeats : {2, 50, 5000}) {
    std::string page;
    for (int i = 0; i < repeats; ++i) page += phrase + G("。");
    int held = 0;
    // Both kVerbatim and kReworded count as held here.
    for (const auto& m : CompareReworded(alike, page)) held += m.hold != SentenceHold::kAbsent;
    EXPECT_LE(held, 1) << repeats << " repeats";
  }
  // all-alike sentences against a page holding them once each way: bounded,
  // one result per sentence
  const TextList same(300, phrase + phrase);
  // 300 identical sentences against 100000 copies of one ASCII letter: each must still get its own
  // result, and every result must be absent.
  const auto matches = CompareReworded(same, std::string(100000, 'a'));
  EXPECT_EQ(matches.size(), same.size());
  for (const auto& m : matches) EXPECT_EQ(m.hold, SentenceHold::kAbsent);
}

TEST(CompareRewordedTest, BoundsVeryLongSentencesAndEmptyInput) {
  std::string long_sentence;
  while (long_sentence.size() < 200000) long_sentence += kFiller;
  // The sentence of over 200000 bytes only has to produce a result; the empty sentence must come
  // back absent, and the filler checked against itself must come back verbatim.
  const auto matches = CompareReworded({long_sentence, "", kFiller}, kFiller);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[1].hold, SentenceHold::kAbsent);
  EXPECT_EQ(matches[2].hold, SentenceHold::kVerbatim);
  // An empty list gives an empty result, while an empty page still gives one absent result per
  // sentence.
  EXPECT_TRUE(CompareReworded({}, kFiller).empty());
  EXPECT_EQ(CompareReworded({kFiller}, "")[0].hold, SentenceHold::kAbsent);
}

}  // namespace
}  // namespace articlecheck

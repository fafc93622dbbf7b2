/*
 * Tests SegmentText, which cuts GBK text into sentences worth searching. NormaliseSeparators first
 * rewrites every separator to the mark '**', the result is split on that mark by SplitNonEmpty,
 * and pieces under 28 bytes are dropped and, if asked, counted. Separator bytes are recognised
 * only at character boundaries, so the same bytes inside or across two-byte characters do not cut.
 * Han builds runs of one two-byte character so that piece lengths are easy to count in bytes.
 */
#include "check/segmentation.h"

#include <gtest/gtest.h>

#include <string>

namespace articlecheck {
namespace {

// n copies of the GBK character 0xD6 0xD0: 2n bytes of Chinese prose.
Text Han(int n) {
  Text text;
  for (int i = 0; i < n; ++i) text += "\xD6\xD0";
  return text;
}

const Text kWideComma = "\xA3\xAC";
const Text kWideSemicolon = "\xA3\xBB";
const Text kWideStop = "\xA1\xA3";
// A blank, not a separator: it stays inside the piece it begins.
const Text kWideSpace = "\xA1\xA1";

struct SegmentCase {
  const char* name;
  Text text;
  TextList sentences;
};

TEST(SegmentTextTest, CutsAtSeparatorsAndKeepsLongPieces) {
  // Worked lengths: Han(2) is 4 bytes and dropped, Han(16) 32 and Han(23) 46 are kept. The ASCII
  // point cuts even between digits, so 27 x's plus '3' and '14' plus 26 y's give two pieces of
  // exactly 28 bytes each.
  const SegmentCase cases[] = {
      {"short word, 32-byte and 46-byte clauses",
       Han(2) + kWideComma + Han(16) + kWideComma + Han(23) + kWideSemicolon,
       {Han(16), Han(23)}},
      {"decimal number cut at its point",
       Text(27, 'x') + "3.14" + Text(26, 'y'),
       {Text(27, 'x') + "3", "14" + Text(26, 'y')}},
      {"28 bytes kept, 27 dropped", Text(28, 'a') + "," + Text(27, 'b'), {Text(28, 'a')}},
      {"CR LF paragraphs give no empty sentence",
       "\r\n" + Han(14) + "\r\n\r\n" + Han(15) + "\r\n",
       {Han(14), Han(15)}},
      {"no separator: the whole text", Han(20) + "!? " + Han(1), {Han(20) + "!? " + Han(1)}},
      {"only separators", ",.:;\r\n" + kWideComma + kWideStop + "\xA3\xBA\xA1\xA2", {}},
      {"only short pieces", Han(13) + kWideStop + Text(27, 'z'), {}},
      {"leading spaces stay and count",
       "  " + Han(13) + kWideStop + kWideSpace + Han(12),
       {"  " + Han(13)}},
      {"typed ** cuts", Han(14) + "**" + Han(14), {Han(14), Han(14)}},
      // "*," becomes "***": the cut takes the first two stars, so the single
      // one begins the following piece.
      {"single * next to a separator stays", Han(14) + "*," + Han(14), {Han(14), "*" + Han(14)}},
      {"0xA3 0xAC across two characters is no comma",
       Han(10) + "\xA3\xA3\xAC\xA1" + Han(10),
       {Han(10) + "\xA3\xA3\xAC\xA1" + Han(10)}},
      {"second byte that looks like ',' is no comma",
       Han(10) + "\x81," + Han(10),
       {Han(10) + "\x81," + Han(10)}},
      {"ASCII colon and semicolon, full-width colon and enumeration comma",
       Han(14) + ":" + Han(14) + ";" + Han(14) + "\xA3\xBA" + Han(14) + "\xA1\xA2" + Han(14),
       {Han(14), Han(14), Han(14), Han(14), Han(14)}},
      {"empty text", "", {}},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SegmentText(c.text), c.sentences);
  }
}

// The text a person wrote that no search covers is counted; the blanks
// between two marks are not.
TEST(SegmentTextTest, CountsThePiecesTooShortToSearch) {
  struct Case {
    const char* name;
    Text text;
    int sentences;
    int too_short;
  };
  // In the second row Han(2) is 4 bytes and Han(13) 26, both short, so two are counted while
  // Han(16) is kept. Pieces of blanks alone between two marks are dropped without being counted.
  const Case cases[] = {
      {"none", Han(14) + kWideStop + Han(20), 2, 0},
      {"a short word and a short clause", Han(2) + kWideComma + Han(16) + kWideComma + Han(13), 1,
       2},
      {"27 bytes are too short", Text(28, 'a') + "," + Text(27, 'b'), 1, 1},
      {"blanks alone between marks", Han(14) + ", \t" + kWideSpace + "," + Han(14), 2, 0},
      {"a blank before a short word", Han(14) + kWideComma + kWideSpace + Han(3), 1, 1},
      {"only short pieces", Han(13) + kWideStop + Text(27, 'z'), 0, 2},
      {"empty text", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to -1 first, so a row expecting 0 shows that SegmentText really writes the count.
    int too_short = -1;
    EXPECT_EQ(static_cast<int>(SegmentText(c.text, &too_short).size()), c.sentences);
    EXPECT_EQ(too_short, c.too_short);
  }
}

TEST(SegmentTextTest, NormaliseSeparatorsReplacesEachByTheMark) {
  // Each separator, one byte or two, becomes one '**': ',', the wide comma and '.' each give one
  // mark, and CR LF gives two, hence four stars between d and e.
  EXPECT_EQ(NormaliseSeparators("a,b" + kWideComma + "c.d\r\ne"), "a**b**c**d****e");
  // The mark itself and other punctuation pass unchanged.
  EXPECT_EQ(NormaliseSeparators("a**b!c?"), "a**b!c?");
}

TEST(SplitNonEmptyTest, DropsEmptyPiecesAndHonoursItsOptions) {
  // out starts non-empty to show that SplitNonEmpty replaces its contents instead of appending to
  // them.
  TextList out = {"stale"};
  EXPECT_EQ(SplitNonEmpty("**a****b**", "**", std::nullopt, &out), 2);
  EXPECT_EQ(out, (TextList{"a", "b"}));
  // An empty separator means ",".
  EXPECT_EQ(SplitNonEmpty("a,,b", "", std::nullopt, &out), 2);
  EXPECT_EQ(out, (TextList{"a", "b"}));
  // A maximum of 0 means none; 2 keeps the first two pieces, empty ones
  // included in the count.
  EXPECT_EQ(SplitNonEmpty("a,b,c", ",", 0, &out), 3);
  // With a maximum of 2, ',a,b' yields the pieces '' and 'a' and then stops. The empty piece is
  // dropped, so one piece remains and 'b' is never reached.
  EXPECT_EQ(SplitNonEmpty(",a,b", ",", 2, &out), 1);
  EXPECT_EQ(out, (TextList{"a"}));
  // Empty input returns 0 and leaves out empty, clearing the earlier result.
  EXPECT_EQ(SplitNonEmpty("", ",", std::nullopt, &out), 0);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace articlecheck

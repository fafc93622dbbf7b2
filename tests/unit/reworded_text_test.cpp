/*
 * Tests FoldText, which reduces GBK text to the units used for comparison. It turns full-width
 * forms into ASCII, letters into lower case and traditional characters into simplified ones, and
 * drops punctuation, symbols, control bytes and invalid byte pairs. Each kept unit records the
 * byte range it came from, and FoldedBytes joins the kept units back into GBK bytes so the table
 * can compare plain strings. SimplifiedForm, the per-character traditional-to-simplified lookup,
 * is checked on its own.
 */
#include "check/reworded_text.h"

#include <gtest/gtest.h>

#include <string>

#include "data/charset_codec.h"
#include "data/simplified_table.h"

namespace articlecheck {
namespace {

struct FoldCase {
  const char* name;
  std::string text;    // GBK
  std::string folded;  // GBK bytes of the kept units
};

TEST(FoldTextTest, FoldsWidthCaseScriptAndDropsPunctuation) {
  const FoldCase cases[] = {
      {"full-width letters and digits fold to lower-case ASCII", Utf8ToGbk("ＡＢｃ１２３"),
       "abc123"},
      {"ASCII letters fold to lower case, digits stay", "Linux 2.6 GNU", "linux26gnu"},
      {"Chinese and ASCII punctuation and spaces are dropped",
       Utf8ToGbk("我们，“今天”！ 去、公园。…… ——（好）; a-b"), Utf8ToGbk("我们今天去公园好ab")},
      {"traditional folds to simplified", Utf8ToGbk("這個國家的語言與體育"),
       Utf8ToGbk("这个国家的语言与体育")},
      {"mixed traditional and simplified fold alike", Utf8ToGbk("开關门"), Utf8ToGbk("开关门")},
      {"Chinese numerals and Arabic digits stay different", Utf8ToGbk("二零二三年2023"),
       Utf8ToGbk("二零二三年2023")},
      {"symbols, circled numbers and box drawing are dropped", Utf8ToGbk("①№§→┼℃％"), ""},
      {"kana and Greek letters are kept", Utf8ToGbk("かなα"), Utf8ToGbk("かなα")},
      {"an invalid pair is dropped whole, the next character kept",
       "\x81\x7F"
       "a\xFF",
       "a"},
      {"a lone trailing lead byte is dropped", "ab\xD6", "ab"},
      {"control bytes and tabs are dropped",
       "a\tb\r\n\x01"
       "c",
       "abc"},
      {"only punctuation gives nothing", Utf8ToGbk("。，！？；：“”‘’（）《》"), ""},
  };
  // FoldedBytes turns the folded units back into bytes, so each row's expected value is plain GBK
  // or ASCII.
  for (const auto& c : cases) EXPECT_EQ(FoldedBytes(FoldText(c.text)), c.folded) << c.name;
}

TEST(FoldTextTest, MapsEveryUnitBackToItsBytes) {
  const std::string text = Utf8ToGbk("“國Ａ”，b");
  const FoldedText folded = FoldText(text);
  ASSERT_EQ(folded.units.size(), 3u);
  // In GBK the opening quote fills bytes 0–1, the two wide characters 2–3 and 4–5, the closing
  // quote and comma 6–9, and b byte 10. Ends are exclusive, so each kept unit spans [start, end)
  // of the original text, not of the folded one.
  const int starts[] = {2, 4, 10};
  const int ends[] = {4, 6, 11};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(folded.starts[i], starts[i]) << i;
    EXPECT_EQ(folded.ends[i], ends[i]) << i;
  }
}

// The table compiled into every build (the Windows one included) folds as
// OpenCC does: a sample of its conversions, and characters it leaves alone.
TEST(SimplifiedTableTest, FoldsAsTheGeneratedTable) {
  // The last three rows are already simplified and must map to themselves.
  const struct {
    const char* traditional;
    const char* simplified;
  } cases[] = {{"國", "国"}, {"語", "语"}, {"說", "说"}, {"體", "体"}, {"與", "与"},
               {"這", "这"}, {"為", "为"}, {"關", "关"}, {"乾", "干"}, {"門", "门"},
               {"国", "国"}, {"中", "中"}, {"的", "的"}};
  for (const auto& c : cases) {
    const std::string t = Utf8ToGbk(c.traditional), s = Utf8ToGbk(c.simplified);
    // Packs a two-byte GBK character into one 16-bit value, lead byte high, the form
    // SimplifiedForm takes.
    const auto form = [](const std::string& g) {
      return static_cast<std::uint16_t>(static_cast<unsigned char>(g[0]) << 8 |
                                        static_cast<unsigned char>(g[1]));
    };
    EXPECT_EQ(SimplifiedForm(form(t)), form(s)) << c.traditional;
  }
  // A single-byte value must pass through unchanged.
  EXPECT_EQ(SimplifiedForm('a'), 'a');
}

}  // namespace
}  // namespace articlecheck

#include "data/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/bytes.h"
#include "data/char_starts.h"
#include "tests/support/reference_text.h"

namespace articlecheck {
namespace {

// GBK bytes used below: 0xB0 0x41 is a two-byte character whose second byte
// looks like "A"; 0xA3 0xAC is the full-width comma; 0xA1 0xA1 the full-width
// space; 0xD6 0xD0 a common Chinese character.
const Text kLeadA = "\xB0\x41";
const Text kWideComma = "\xA3\xAC";
const Text kWideSpace = "\xA1\xA1";
const Text kQuoteWord = "#\xD2\xFD\xBA\xC5";  // the marker word for a double quote

TEST(TextMeasureTest, LeftRightMidCountBytes) {
  struct Case {
    Text got, want;
  } cases[] = {
      {TextLeft("abc", 5), "abc"},
      {TextLeft("abc", 2), "ab"},
      {TextLeft("abc", 0), ""},
      {TextLeft("abc", -1), ""},
      {TextRight("abc", 2), "bc"},
      {TextRight("abc", 9), "abc"},
      {TextRight("abc", -3), ""},
      {TextMid("abcdef", 3, 10), "cdef"},
      {TextMid("abcdef", 2, 3), "bcd"},
      {TextMid("abcdef", 6, 2147483647), "f"},
      {TextMid("abc", 4, 1), ""},
      {TextMid("abc", 0, 2), ""},
      {TextMid("abc", 1, 0), ""},
      // Cutting may split a two-byte character.
      {TextLeft("\xD6\xD0z", 1), "\xD6"},
      {TextMid("\xD6\xD0z", 2, 2), "\xD0z"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].want);
  }
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("\xD6\xD0z"), 3);
}

TEST(TextCharTest, CodesAndCompare) {
  EXPECT_EQ(CharCode("\xD6\xD0"), -42);
  EXPECT_EQ(CharCode("\xD6\xD0", 2), static_cast<signed char>(0xD0));
  EXPECT_EQ(CharCode("="), 61);
  EXPECT_EQ(CharCode(""), 0);
  EXPECT_EQ(CharCode("ab", 3), 0);
  EXPECT_EQ(CharCode("ab", 0), 0);
  EXPECT_EQ(CharFromCode(10), "\n");
  EXPECT_EQ(CharFromCode(0xD6), "\xD6");
  EXPECT_EQ(CharFromCode(0), "");

  EXPECT_EQ(TextCompare(Text(), ""), 0);
  EXPECT_EQ(TextCompare("ab", "abc"), -1);
  EXPECT_EQ(TextCompare("abc", "ab"), 1);
  // Bytes compare unsigned: a Chinese lead byte sorts after every ASCII byte.
  EXPECT_EQ(TextCompare("\xD6\xD0", "z"), 1);
  EXPECT_EQ(TextCompare("z", "\xD6\xD0"), -1);

  EXPECT_EQ(SpaceText(3), "   ");
  EXPECT_EQ(SpaceText(-2), "");
  EXPECT_EQ(ConcatText("a", Text(), std::string_view("\xD6\xD0"), Text("c")),
            "a\xD6\xD0"
            "c");
}

struct FindCase {
  Text text, pattern;
  int start;
  bool ignore_case;
  int want;
};

TEST(FindTextTest, MatchesOnlyAtCharacterStarts) {
  const FindCase cases[] = {
      {"abc", "b", 0, false, 2},
      {"abc", "b", 3, false, -1},
      {"abc", "b", -5, false, 2},
      {"abc", "b", 2, false, 2},
      {"abc", "b", 4, false, -1},
      {"abc", "b", 99, false, -1},
      {"abc", "", 0, false, -1},
      {"", "a", 0, false, -1},
      {"ab", "abc", 0, false, -1},
      {"abcabc", "abc", 2, false, 4},  // position counts from the first byte
      // "A" inside the character 0xB0 0x41 is not a match.
      {kLeadA + "A", "A", 0, false, 3},
      {kLeadA, "A", 0, false, -1},
      // A full-width comma straddling two characters (0xD6 0xA3 | 0xAC 0x41)
      // is not a match; a real one is.
      {"\xD6\xA3\xAC\x41", kWideComma, 0, false, -1},
      {"\xD6\xA3\xAC\x41" + kWideComma, kWideComma, 0, false, 5},
      {"x" + kWideComma, kWideComma, 0, false, 2},
      // A start inside a character begins the walk there, as if the text began
      // at that byte.
      {kLeadA + "A", "A", 2, false, 2},
      {"\xD6\xA3\xAC\x41", kWideComma, 2, false, 2},
      // A lone lead byte at the end is stepped over without reading past it.
      {"ab\xB0", "\xB0", 0, false, 3},
      {"ab\xB0", "b\xB0", 0, false, 2},
      // ASCII bytes resynchronise the walk: after "x" a new character begins.
      {"\xB0\xB0x\xB0\xB0", "\xB0\xB0", 2, false, 4},
      // ignore_case folds ASCII letters only, second bytes included.
      {"Set-Cookie: a", "set-cookie:", 0, true, 1},
      {"Set-Cookie: a", "set-cookie:", 0, false, -1},
      {"\xB0\x61", "\xB0\x41", 0, true, 1},
      {"\xB0\x61", "\xB0\x41", 0, false, -1},
      {"\xD6\xD0", "\xF6\xF0", 0, true, -1},
      {kLeadA + "a", "A", 0, true, 3},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const FindCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(FindText(c.text, c.pattern, c.start, c.ignore_case), c.want);
    EXPECT_EQ(ReferenceFind(c.text, c.pattern, c.start, c.ignore_case), c.want);
  }
}

TEST(FindTextTest, LongRunsOfTwoByteCharacters) {
  // A pattern that occurs at every second byte, always inside a character,
  // then once at a character start far away.
  Text text;
  for (int i = 0; i < 200000; ++i) text += "\xB0\xA1";
  const int hit = TextLength(text) + 2;
  text += "x\xA1\xB0";
  EXPECT_EQ(FindText(text, "\xA1\xB0"), hit);
  EXPECT_EQ(FindText(text, "\xA1\xB0", 0, true), hit);
  EXPECT_EQ(FindText(text, "\xB0\xA1\xB0\xA1", 7), 7);
  // A start on a second byte shifts the walk by one byte for the whole run.
  EXPECT_EQ(FindText(text, "\xB0\xA1\xB0\xA1", 8), -1);
  EXPECT_EQ(FindText(text, "\xA1\xB0", 8), 8);
  // Every replacement lands only on the real character.
  EXPECT_EQ(ReplaceText(text, "\xA1\xB0", "#"), text.substr(0, hit - 1) + "#");
}

TEST(FindTextTest, MatchesAcrossTheSearchWindows) {
  // The search hands memmem 64 KB at a time; matches at and across the window
  // edges must be found, and a candidate there on a second byte skipped.
  const Text needle = "\xD6\xD0needle\xA3\xAC";
  for (size_t offset : {65536u - 10, 65536u - 1, 65536u, 65537u, 131072u - 3, 200000u}) {
    SCOPED_TRACE(offset);
    Text text(offset, 'x');
    text += needle + "tail";
    EXPECT_EQ(FindText(text, needle), static_cast<int>(offset + 1));
    EXPECT_EQ(FindText(text, needle, static_cast<int>(offset + 2)), -1);
    // The same bytes after a lead byte sit inside a character: the next real
    // occurrence, one window further on, is the match.
    Text shifted(offset - 1, 'x');
    shifted += "\xB0" + needle + Text(70000, 'y') + needle;
    EXPECT_EQ(FindText(shifted, needle), static_cast<int>(offset + needle.size() + 70000 + 1));
  }
}

TEST(ReplaceTextTest, Cases) {
  struct Case {
    Text text, pattern, with;
    bool ignore_case;
    Text want;
  } cases[] = {
      {"a,,b", ",", ";", false, "a;;b"},
      {"aaa", "aa", "a", false, "aa"},
      {"abc", "", "x", false, "abc"},
      {"", "a", "x", false, ""},
      {"abcb", "b", "", false, "ac"},
      {"ab", "b", "bb", false, "abb"},  // the replacement is not searched again
      {kLeadA + "A", "A", "B", false, kLeadA + "B"},
      {"\xD6\xA3\xAC\x41" + kWideComma, kWideComma, ",", false, "\xD6\xA3\xAC\x41,"},
      {"Set-Cookie: a=1", "set-cookie:", "", true, " a=1"},
      {"SET-COOKIE:x", "set-cookie:", "", true, "x"},
      {"ab\xB0", "\xB0", "c", false, "abc"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReplaceText(cases[i].text, cases[i].pattern, cases[i].with, cases[i].ignore_case),
              cases[i].want);
  }
}

TEST(SplitTextTest, Cases) {
  struct Case {
    Text text, separator;
    std::optional<int> max_count;
    TextList want;
  } cases[] = {
      {"a,,b,", ",", std::nullopt, {"a", "", "b"}},
      {",a", ",", std::nullopt, {"", "a"}},
      {",", ",", std::nullopt, {""}},
      {"", ",", std::nullopt, {}},
      {"abc", "", std::nullopt, {"abc"}},
      {"a,b,c", ",", 2, {"a", "b"}},
      {"a,b,c", ",", 5, {"a", "b", "c"}},
      {"a,b,c", ",", 0, {}},
      {"a,b,c", ",", -1, {}},
      {"ab", "abc", std::nullopt, {"ab"}},
      {"a<>b<><>", "<>", std::nullopt, {"a", "b", ""}},
      {"A,a", "a", std::nullopt, {"A,"}},  // never folds case
      {kLeadA + "A" + kLeadA, "A", std::nullopt, {kLeadA, kLeadA}},
      {"\xD6\xA3\xAC\x41" + kWideComma + "z", kWideComma, std::nullopt, {"\xD6\xA3\xAC\x41", "z"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SplitText(cases[i].text, cases[i].separator, cases[i].max_count), cases[i].want);
  }
  EXPECT_EQ(SplitText("x,y"), (TextList{"x", "y"}));
}

TEST(SpaceTextTest, TrimAndRemove) {
  struct Case {
    Text text, trimmed, removed;
  } cases[] = {
      {"\ta ", "\ta", "\ta"},
      {"  " + kWideSpace + "a b" + kWideSpace, "a b", "ab"},
      {" " + kWideSpace + " ", "", ""},
      {"", "", ""},
      {"a b" + kWideSpace + "c\r\n", "a b" + kWideSpace + "c\r\n", "abc\r\n"},
      {"a  b ", "a  b", "ab"},
      // 0xA1 0xA1 only counts at a character start: here 0xB0 0xA1 is one
      // character and 0xA1 0x20 another, whose second byte is no space.
      {"\xB0\xA1\xA1 ", "\xB0\xA1\xA1 ", "\xB0\xA1\xA1 "},
      {"a\xB0 ", "a\xB0 ", "a\xB0 "},
      {"a \xA1", "a \xA1", "a\xA1"},  // a lone last 0xA1 is not a space
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TrimSpaces(cases[i].text), cases[i].trimmed);
    EXPECT_EQ(RemoveSpaces(cases[i].text), cases[i].removed);
  }
}

TEST(MarkerTextTest, BetweenAndBefore) {
  EXPECT_EQ(TextBetween("k=123&amp;x", "k=", "&amp"), "123");
  EXPECT_EQ(TextBetween("x[]", "[", "]"), "");
  EXPECT_EQ(TextBetween("x[1", "[", "]"), "");
  EXPECT_EQ(TextBetween("x]1", "[", "]"), "");
  EXPECT_EQ(TextBetween("ab", "", "b"), "");
  EXPECT_EQ(TextBetween("ab", "a", ""), "");
  // The end marker is searched from right after the start marker.
  EXPECT_EQ(TextBetween("a]b[c]d]", "[", "]"), "c");
  EXPECT_EQ(TextBetween("aXa", "a", "a"), "X");
  EXPECT_EQ(TextBetween("[1][2]", "[", "]", 3), "2");
  EXPECT_EQ(TextBetween("<A>x</a>", "<a>", "</A>", 0, true), "x");
  // The marker word stands for a double quote, in both markers.
  EXPECT_EQ(TextBetween("id=\"42\";", "id=" + kQuoteWord, kQuoteWord), "42");
  EXPECT_EQ(TextBetween("\"url\":\"http://a\"}", kQuoteWord + "url" + kQuoteWord + ":" + kQuoteWord,
                        kQuoteWord + "}"),
            "http://a");
  EXPECT_EQ(TextBetween(kLeadA + "A[x]", "A", "]"), "[x");

  EXPECT_EQ(TextBefore("Set-Cookie: a=1", ": "), "Set-Cookie");
  EXPECT_EQ(TextBefore("list[3]", "["), "list");
  EXPECT_EQ(TextBefore("list[3]", "("), "");
  EXPECT_EQ(TextBefore("[3]", "["), "");
  EXPECT_EQ(TextBefore("a[b[c", "[", 3), "a[b");  // counted from the first byte
  EXPECT_EQ(TextBefore("a[b", "", 0), "");
  EXPECT_EQ(TextBefore("A" + kLeadA + "A", "A", 2), "A" + kLeadA);
  // TextBefore takes its marker literally.
  EXPECT_EQ(TextBefore("a\"b" + kQuoteWord, kQuoteWord), "a\"b");
}

TEST(BytesTest, Cases) {
  EXPECT_EQ(BytesToText(Bytes{0x61, 0x00, 0x62}), "a");
  EXPECT_EQ(BytesToText(std::string_view("a\0b", 3)), "a");
  EXPECT_EQ(BytesToText(Bytes{0xD6, 0xD0}), "\xD6\xD0");
  EXPECT_TRUE(TextToBytes("").empty());
  EXPECT_EQ(TextToBytes("\xD6z"), (Bytes{0xD6, 'z'}));
  EXPECT_EQ(BytesLength(Bytes{1, 0, 2}), 3);

  const Bytes b{1, 2, 3, 4};
  struct Case {
    int position, n;
    Bytes want;
  } cases[] = {
      {1, 2, {1, 2}}, {3, 9, {3, 4}}, {0, 2, {1, 2}},
      {-7, 1, {1}},   {5, 1, {}},     {9, 1, {}},
      {2, 0, {}},     {2, -1, {}},    {2, 2147483647, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << "," << c.n);
    EXPECT_EQ(BytesMid(b, c.position, c.n), c.want);
  }

  EXPECT_TRUE(BytesEqual({}, {}));
  EXPECT_TRUE(BytesEqual({0, 1}, {0, 1}));
  EXPECT_FALSE(BytesEqual({0, 1}, {0, 1, 0}));
  EXPECT_FALSE(BytesEqual({0, 1}, {0, 2}));
  EXPECT_EQ(ZeroBytes(3), (Bytes{0, 0, 0}));
  EXPECT_TRUE(ZeroBytes(-1).empty());
  EXPECT_EQ(ConcatBytes(Bytes{1}, Bytes{}, Bytes{0, 2}), (Bytes{1, 0, 2}));
}

// Random texts over a few bytes chosen to hit every boundary: ASCII that
// looks like a second byte, lead bytes, the full-width comma and space.
TEST(TextRandomTest, AgreesWithTheRuleWrittenOut) {
  const char alphabet[] = {'\x41', '\x61', '\xB0', '\xA3', '\xAC', '\xA1', ','};
  std::mt19937 rng(20240611);
  auto random_text = [&](size_t max_len) {
    Text t(rng() % (max_len + 1), ' ');
    for (char& c : t) c = alphabet[rng() % std::size(alphabet)];
    return t;
  };
  for (int round = 0; round < 40000; ++round) {
    // Mostly short texts; some long ones with short patterns, whose many
    // candidates inside characters drive the search onto its slow-path table.
    bool long_text = round % 50 == 0;
    Text text = random_text(long_text ? 4000 : 14);
    Text pattern = random_text(long_text ? 3 : 4);
    int start = static_cast<int>(rng() % (text.size() + 3)) - 1;
    bool fold = rng() % 4 == 0;
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_EQ(FindText(text, pattern, start, fold), ReferenceFind(text, pattern, start, fold));
    ASSERT_EQ(ReplaceText(text, pattern, "#", fold), ReferenceReplace(text, pattern, "#", fold));
    if (!pattern.empty()) {
      ASSERT_EQ(SplitText(text, pattern), ReferenceSplit(text, pattern));
    }
  }
}

TEST(CharStartsTest, CursorAgreesWithTheWalk) {
  const char alphabet[] = {'a', '\xB0', '\xA1', '\xFF'};
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    Text text(rng() % 70, ' ');
    for (char& c : text) c = alphabet[rng() % std::size(alphabet)];
    size_t origin = text.empty() ? 0 : rng() % (text.size() + 1);
    std::vector<bool> start(text.size() + 1, false);
    for (size_t i = origin; i < text.size(); i += ReferenceWidth(text, i)) start[i] = true;
    start[text.size()] = true;
    SCOPED_TRACE(testing::Message() << "round " << round);
    CharStartCursor cursor(text, origin);
    for (size_t k = origin; k <= text.size() + 1; k += 1 + rng() % 3) {
      bool want = k <= text.size() && start[k];
      ASSERT_EQ(cursor.IsStart(k), want) << "offset " << k;
      ASSERT_EQ(cursor.IsStart(k), want) << "repeated offset " << k;
      if (origin == 0) {
        // A fresh cursor's first answer, wherever it is asked.
        ASSERT_EQ(CharStartCursor(text, 0).IsStart(k), want) << "offset " << k;
      }
    }
  }
}

TEST(TextScaleTest, ReplaceAndSplitStayLinearOnLargeTexts) {
  // 24 MB with a separator every four bytes; a quadratic append or a per-call
  // set-up in the size of the text would not finish.
  Text text;
  text.reserve(24 << 20);
  while (text.size() < (24u << 20))
    text +=
        "\xD6\xD0"
        "a,";
  Text replaced = ReplaceText(text, ",", ";;");
  EXPECT_EQ(replaced.size(), text.size() / 4 * 5);
  EXPECT_EQ(replaced.substr(0, 10),
            "\xD6\xD0"
            "a;;\xD6\xD0"
            "a;;");
  TextList pieces = SplitText(text, ",");
  ASSERT_EQ(pieces.size(), text.size() / 4);
  EXPECT_EQ(pieces.back(),
            "\xD6\xD0"
            "a");
}

}  // namespace
}  // namespace articlecheck

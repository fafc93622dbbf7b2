#include "web/charset.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/charset_codec.h"
#include "data/utf8.h"

namespace articlecheck {
namespace {

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The GBK form of 中 and its UTF-8 form.
constexpr std::string_view kZhongGbk = "\xD6\xD0";
constexpr std::string_view kZhongUtf8 = "\xE4\xB8\xAD";
constexpr std::string_view kGrinningFaceUtf8 = "\xF0\x9F\x98\x80";  // no GBK form

struct ConvertCase {
  const char* name;
  std::string input;
  std::string_view source;
  std::string_view target;
  std::optional<int> skip;
  std::string expected;
};

TEST(ConvertCharsetTest, Cases) {
  using namespace std::string_literals;
  const std::string zhong_utf8(kZhongUtf8), zhong_gbk(kZhongGbk);
  const ConvertCase cases[] = {
      {"utf8 to gbk by default", zhong_utf8, "", "", std::nullopt, zhong_gbk},
      {"gbk to utf8", zhong_gbk, "GBK", "UTF-8", std::nullopt, zhong_utf8},
      {"names in any case", zhong_utf8, "utf-8", "gbk", std::nullopt, zhong_gbk},
      {"empty input", "", "", "", std::nullopt, ""},
      {"ascii unchanged", "Hello, world! 0123 ~_/", "", "", std::nullopt, "Hello, world! 0123 ~_/"},
      {"mixed text", "a" + zhong_utf8 + "b", "", "", std::nullopt, "a" + zhong_gbk + "b"},
      {"tag character dropped",
       "a\xF3\xA0\x81\xBE"
       "b",
       "", "", std::nullopt, "ab"},
      {"emoji lost, rest intact", "a" + std::string(kGrinningFaceUtf8) + zhong_utf8, "", "",
       std::nullopt, "a?" + zhong_gbk},
      {"euro sign to 0x80", "\xE2\x82\xAC", "", "", std::nullopt, "\x80"},
      {"0x80 to euro sign", "\x80", "GBK", "UTF-8", std::nullopt, "\xE2\x82\xAC"},
      // Invalid UTF-8: one "?" per byte that begins no valid sequence.
      {"cut sequence inside text",
       "a\xE4\xB8"
       "b",
       "", "", std::nullopt, "a??b"},
      {"cut sequence at the end", "a\xE4\xB8", "", "", std::nullopt, "a??"},
      {"lone continuation byte",
       "\x80"
       "a",
       "", "", std::nullopt, "?a"},
      {"overlong slash", "\xC0\xAF", "", "", std::nullopt, "??"},
      {"surrogate", "\xED\xA0\x80", "", "", std::nullopt, "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "", "", std::nullopt, "????"},
      {"0xFF byte", "x\xFFy", "", "", std::nullopt, "x?y"},
      // Invalid GBK: the lead byte alone becomes "?", its follower is read anew.
      {"gbk lead before space", "\x81 a", "GBK", "UTF-8", std::nullopt, "? a"},
      {"gbk lead at the end", "a\x81", "GBK", "UTF-8", std::nullopt, "a?"},
      {"gbk 0xFF",
       "\xFF"
       "a",
       "GBK", "UTF-8", std::nullopt, "?a"},
      // The text passes through GBK even when the target could hold more.
      {"emoji lost on the way to utf16", "a" + std::string(kGrinningFaceUtf8), "UTF-8", "UTF-16LE",
       std::nullopt, "a\0?\0"s},
      {"substitute in the target's form", zhong_gbk + "a", "GBK", "ISO-8859-1", std::nullopt, "?a"},
      {"byte-order mark dropped",
       "\xEF\xBB\xBF"
       "a",
       "", "", std::nullopt, "a"},
      {"skip 3", "abcdef", "", "", 3, "def"},
      {"skip 3 counts converted bytes", zhong_utf8 + zhong_utf8 + "ab", "", "", 3,
       "\xD0"
       "ab"},
      {"skip 0", "ab", "", "", 0, "ab"},
      {"negative skip", "ab", "", "", -1, "ab"},
      {"skip to the end", "abc", "", "", 3, ""},
      {"skip beyond the end", "abc", "", "", 10, ""},
      {"unknown source", "abc", "NO-SUCH-CHARSET", "", std::nullopt, ""},
      {"unknown target", "abc", "", "NO-SUCH-CHARSET", std::nullopt, ""},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(S(ConvertCharset(B(c.input), c.source, c.target, c.skip)), c.expected);
  }
}

TEST(ResponseTextTest, ConvertsAndStopsAtZeroByte) {
  EXPECT_EQ(ResponseText(B(std::string(kZhongUtf8) + "x")), std::string(kZhongGbk) + "x");
  EXPECT_EQ(ResponseText(B(std::string("a\0b", 3))), "a");
  EXPECT_EQ(ResponseText({}), "");
}

TEST(RecodeTest, ReportsUnknownNames) {
  bool ok = true;
  EXPECT_EQ(Recode("abc", "NO-SUCH-CHARSET", "GBK", &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Recode("", "UTF-8", "GBK", &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Recode("", "UTF-8", "NO-SUCH-CHARSET", &ok), "");
  EXPECT_FALSE(ok);
}

std::string Utf8Of(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | code >> 18);
    out += char(0x80 | (code >> 12 & 0x3F));
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
  return out;
}

// The table-driven conversions must give exactly what the generic iconv
// conversion gives, character for character and fault for fault.
TEST(FastPathTest, EveryBmpCharacterMatchesIconv) {
  std::string all;
  for (std::uint32_t code = 1; code < 0x10000; ++code) {
    if (code < 0xD800 || code >= 0xE000) all += Utf8Of(code);
  }
  const std::string fast = Utf8ToGbk(all);
  EXPECT_EQ(fast, Recode(all, "UTF-8", "GBK"));
  // Most of the BMP has no GBK form; the Chinese characters do.
  EXPECT_NE(fast.find(kZhongGbk), std::string::npos);
}

TEST(FastPathTest, EveryGbkPairMatchesIconv) {
  std::string all;
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0x20; trail < 0x100; ++trail) {
      all += char(lead);
      all += char(trail);
      all += ' ';  // keeps a failed pair from swallowing the next one
    }
  }
  EXPECT_EQ(GbkToUtf8(all), Recode(all, "GBK", "UTF-8"));
}

// Random text made of valid characters of every UTF-8 length mixed with
// stray, cut and malformed bytes.
std::string RandomUtf8(std::mt19937& rng, std::size_t pieces) {
  std::string out;
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::size_t i = 0; i < pieces; ++i) {
    switch (kind(rng)) {
      case 0:
      case 1:
        out += char(std::uniform_int_distribution<int>(1, 0x7F)(rng));
        break;
      case 2:
        out += Utf8Of(std::uniform_int_distribution<std::uint32_t>(0x80, 0x7FF)(rng));
        break;
      case 3:
      case 4:
        out += Utf8Of(std::uniform_int_distribution<std::uint32_t>(0x4E00, 0x9FFF)(rng));
        break;
      case 5: {
        std::uint32_t code = std::uniform_int_distribution<std::uint32_t>(0x800, 0xFFFF)(rng);
        out += Utf8Of(code);  // surrogates come out as malformed bytes
        break;
      }
      case 6:
        out += Utf8Of(std::uniform_int_distribution<std::uint32_t>(0x10000, 0x10FFFF)(rng));
        break;
      case 7: {  // a valid sequence cut short
        std::string whole =
            Utf8Of(std::uniform_int_distribution<std::uint32_t>(0x800, 0x10FFFF)(rng));
        out += whole.substr(0, whole.size() - 1);
        break;
      }
      default:
        out += char(byte(rng));
        break;
    }
  }
  return out;
}

TEST(FastPathTest, RandomUtf8MatchesIconv) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 2000; ++round) {
    const std::string input = RandomUtf8(rng, 1 + round % 97);
    SCOPED_TRACE(testing::PrintToString(input));
    ASSERT_EQ(Utf8ToGbk(input), Recode(input, "UTF-8", "GBK"));
  }
}

TEST(FastPathTest, RandomGbkMatchesIconv) {
  std::mt19937 rng(611);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> ascii(0, 2);
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    for (int i = 0; i < 1 + round % 89; ++i) {
      input += ascii(rng) == 0 ? char((byte(rng) & 0x7F) | 1) : char(byte(rng));
    }
    SCOPED_TRACE(testing::PrintToString(input));
    ASSERT_EQ(GbkToUtf8(input), Recode(input, "GBK", "UTF-8"));
  }
}

TEST(ConcurrencyTest, ThreadsConvertAtOnce) {
  const std::string page = [] {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += std::string(kZhongUtf8) + "ab";
    return s;
  }();
  const std::string expected = [] {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += std::string(kZhongGbk) + "ab";
    return s;
  }();
  std::vector<std::thread> threads;
  std::vector<int> good(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        good[t] += S(ConvertCharset(B(page))) == expected;
        good[t] += GbkToUtf8(expected) == page;
        good[t] += Recode(page, "UTF-8", "GBK") == expected;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(good[t], 60) << "thread " << t;
}

TEST(TextToUtf8Test, Cases) {
  EXPECT_EQ(TextToUtf8("\xD6\xD0"
                       "a"),
            "\xE4\xB8\xAD"
            "a");
  EXPECT_EQ(TextToUtf8("\xA1\xA1"), "\xE3\x80\x80");  // full-width space
  EXPECT_EQ(TextToUtf8("x\xFFy"), "x?y");
  EXPECT_EQ(TextToUtf8("a\x81"), "a?");
  EXPECT_EQ(TextToUtf8(""), "");
}

// Where UTF-8 input stops being well-formed: the start of the first bad or
// cut-off sequence.
TEST(FindInvalidUtf8Test, NamesTheFirstBadSequence) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> offset;
  } const cases[] = {
      {"empty", "", std::nullopt},
      {"ASCII, controls and a zero byte", std::string("a\t\0z", 4), std::nullopt},
      {"two, three and four bytes", "\xC2\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", std::nullopt},
      {"highest code point", "\xF4\x8F\xBF\xBF", std::nullopt},
      {"stray continuation byte", "ab\x80", 2},
      {"overlong two bytes", "x\xC0\xAF", 1},
      {"overlong three bytes", "\xE0\x80\xAF", 0},
      {"surrogate", "\xED\xA0\x80", 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"cut off at the end", "\xE4\xB8\xAD\xE4\xB8", 3},
      {"continuation missing mid-text", "\xE4\x41\x41", 0},
      {"0xFF", "ok\xFF", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindInvalidUtf8(c.bytes), c.offset);
  }
}

}  // namespace
}  // namespace articlecheck

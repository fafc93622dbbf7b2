/*
 * Checks the number helpers of data/number.h against fixed tables of inputs and expected results.
 * These cover doubles and integers written as text, hex text, parsing of integers from ASCII or
 * GBK full-width text, truncation of doubles to 64-bit integers, and 32-bit bit, shift and
 * remainder arithmetic. Each table test runs its cases under SCOPED_TRACE, so a failure names the
 * case that broke.
 */
#include "data/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace articlecheck {
namespace {

// Doubles keep at most 13 significant digits, rounded rather than cut, with trailing zeros
// dropped. Exponent form, with a sign and at least three exponent digits, appears from 1e13 up and
// below 1e-4. For example, 9999999999999.5 rounds to 10000000000000, which has 14 digits and so
// prints as 1e+013. Negative zero keeps its sign.
TEST(NumberToTextTest, DoublesAsThirteenSignificantDigits) {
  struct Case {
    double value;
    const char* want;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {2.5, "2.5"},
      {-3.0, "-3"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333"},
      {2.0 / 3, "0.6666666666667"},  // rounded, not cut
      {1234567890123.0, "1234567890123"},
      {12345678901234.0, "1.234567890123e+013"},
      {-12345678901234.0, "-1.234567890123e+013"},
      {0.0001, "0.0001"},
      {0.00001, "1e-005"},
      {1.5e-7, "1.5e-007"},
      {1e100, "1e+100"},
      {-2.5e-300, "-2.5e-300"},
      {1.7976931348623157e308, "1.797693134862e+308"},
      {9999999999999.5, "1e+013"},  // rounding carries into the exponent
      {42.0, "42"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(NumberToText(c.value), c.want);
  }
}

// The int overload handles the smallest int without overflow. HexText writes uppercase digits
// without leading zeros and shows a negative value as its 32-bit two's-complement pattern, so -1
// gives FFFFFFFF.
TEST(NumberToTextTest, IntegersAndHex) {
  EXPECT_EQ(NumberToText(-5), "-5");
  EXPECT_EQ(NumberToText(0), "0");
  EXPECT_EQ(NumberToText(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(HexText(255), "FF");
  EXPECT_EQ(HexText(10), "A");
  EXPECT_EQ(HexText(0), "0");
  EXPECT_EQ(HexText(-1), "FFFFFFFF");
  EXPECT_EQ(HexText(std::numeric_limits<int>::min()), "80000000");
  EXPECT_EQ(HexText(0xABC0), "ABC0");
}

// TextToInt skips leading white space, ASCII or full-width, and then takes at most one sign. It
// reads digits up to the first non-digit, so "1 2" gives 1. No digits at all gives 0, including a
// sign followed by a space. Values past the int range saturate at INT_MAX or INT_MIN.
TEST(TextToIntTest, Cases) {
  // GBK full-width forms: digits 0xA3 0xB0..0xB9, plus 0xA3 0xAB, minus 0xA3 0xAD.
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"42", 42},
      {"  \t\r\n-17abc", -17},
      {"+8", 8},
      {"007", 7},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"1 2", 1},
      {"\xA3\xB1\xA3\xB2\xA3\xB3", 123},
      {"\xA3\xAD\xA3\xB9", -9},
      {"\xA3\xAB"
       "4",
       4},
      {"1\xA3\xB0"
       "0",
       100},
      {"\xA1\xA1"
       "5",
       5},  // the full-width space is white space too
      {"\xA3\xAC"
       "5",
       0},          // a full-width comma is no digit
      {"\xA3", 0},  // a lone lead byte at the end
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
  };
  // ASCII and full-width digits can mix in one number: "1", a full-width 0 and then "0" read as
  // 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToInt(c.text), c.want);
  }
}

// TruncToInt rounds toward zero. Values at or past the int64 limits clamp to them, infinities
// included, so 2^63 gives kMax, and NaN gives 0. The value 1e15 + 0.5 is exactly representable, so
// it truncates to 1e15.
TEST(IntegerHelpersTest, TruncToInt) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    double value;
    std::int64_t want;
  } cases[] = {
      {2.99, 2},
      {2.7, 2},
      {-2.7, -2},
      {-0.5, 0},
      {0.0, 0},
      {1e15 + 0.5, 1000000000000000},
      {-9223372036854775808.0, kMin},
      {9223372036854775808.0, kMax},
      {1e300, kMax},
      {-1e300, kMin},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncToInt(c.value), c.want);
  }
}

// ToByte keeps the low 8 bits, and BitAnd ANDs every operand. Shift counts are taken modulo 32, so
// ShiftRight(256, 36) is 256 >> 4 = 16. A left shift into the sign bit wraps, and a right shift is
// arithmetic. Modulo keeps the dividend's sign and gives 0 for a zero divisor.
TEST(IntegerHelpersTest, BitsAndRemainders) {
  EXPECT_EQ(ToByte(0x1234), 0x34);
  EXPECT_EQ(ToByte(-1), 255);
  EXPECT_EQ(BitAnd({0xFF, 0x0F}), 0x0F);
  EXPECT_EQ(BitAnd({-1, 0x70, 0x3C}), 0x30);
  EXPECT_EQ(ShiftLeft(1, 31), std::numeric_limits<int>::min());
  EXPECT_EQ(ShiftLeft(1, 33), 2);  // count modulo 32
  EXPECT_EQ(ShiftLeft(0x40000000, 2), 0);
  EXPECT_EQ(ShiftRight(-16, 2), -4);  // the sign bit is copied in
  EXPECT_EQ(ShiftRight(-1, 31), -1);
  EXPECT_EQ(ShiftRight(256, 36), 16);
  EXPECT_EQ(ShiftRight(5, -31), 2);  // -31 modulo 32 is 1
  EXPECT_DOUBLE_EQ(Modulo(7.5, 2), 1.5);
  EXPECT_DOUBLE_EQ(Modulo(-7.5, 2), -1.5);  // the sign of the dividend
  EXPECT_DOUBLE_EQ(Modulo(7.5, -2), 1.5);
  EXPECT_EQ(Modulo(3, 0), 0);
}

}  // namespace
}  // namespace articlecheck

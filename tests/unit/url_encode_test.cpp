/*
 * Checks UrlEncode against a table of inputs and flag pairs, then sweeps every nonzero single
 * byte. The sweep shows that keep_alphanumeric passes through only the sixty-four bytes listed in
 * the second test, and that without it every byte becomes an uppercase percent escape.
 */
#include "web/url_encode.h"

#include <string>

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

struct EncodeCase {
  std::string text;
  // When false, even letters, digits, '-' and '.' are escaped.
  bool keep_alphanumeric;
  // When true, the GBK input is turned into UTF-8 before escaping, and a byte that is not valid
  // GBK becomes '?'.
  bool utf8;
  std::string expected;
};

TEST(UrlEncodeTest, Cases) {
  const EncodeCase cases[] = {
      {"", false, false, ""},
      {"", true, true, ""},
      {"abc-1.2", true, false, "abc-1.2"},
      {"abc-1.2", false, false, "%61%62%63%2D%31%2E%32"},
      {"a/b_c~ ", true, false, "a%2Fb%5Fc%7E%20"},
      {"\xD6\xD0", true, true, "%E4%B8%AD"},  // 中
      {"\xD6\xD0", true, false, "%D6%D0"},
      {"\xD6\xD0", false, true, "%E4%B8%AD"},
      {"\n", true, false, "%0A"},
      {"\x80\xFF", true, false, "%80%FF"},
      {"\x80", true, true, "%E2%82%AC"},  // the euro sign
      {"\x81 a", true, true, "%3F%20a"},  // not valid GBK: "?"
      {"+&=?#%", true, false, "%2B%26%3D%3F%23%25"},
      {std::string("a\0b", 3), true, false, "a"},  // a Text ends at its zero byte
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " keep=" + std::to_string(c.keep_alphanumeric) +
                 " utf8=" + std::to_string(c.utf8));
    EXPECT_EQ(UrlEncode(c.text, c.keep_alphanumeric, c.utf8), c.expected);
  }
}

TEST(UrlEncodeTest, KeepsExactlyTheSixtyFourSafeBytes) {
  const std::string kept = "-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(kept.size(), 64u);
  // Byte zero is left out because a Text ends there, so a lone zero byte would encode as nothing.
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Builds the expected escape from the two nibbles; for example, 47 gives 2 and 15, which is
    // "%2F".
    const std::string escaped = {'%', kHex[b >> 4], kHex[b & 15]};
    const bool is_kept = kept.find(static_cast<char>(b)) != std::string::npos;
    SCOPED_TRACE(b);
    EXPECT_EQ(UrlEncode(one, true, false), is_kept ? one : escaped);
    EXPECT_EQ(UrlEncode(one, false, false), escaped);
  }
}

}  // namespace
}  // namespace articlecheck

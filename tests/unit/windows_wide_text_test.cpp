// UTF-8 and the wide strings of the Windows API: Chinese text and characters
// beyond the first plane cross both ways unchanged, and what is not
// well-formed becomes U+FFFD by the documented rules.
#include <gtest/gtest.h>

#include <string>

#include "data/wide_text_windows.h"

namespace articlecheck {
namespace {

TEST(WideTextTest, WellFormedTextCrossesBothWaysUnchanged) {
  struct Case {
    const char* utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"", L""},
      {"report.html", L"report.html"},
      // 检测报告 文件夹
      {"\xe6\xa3\x80\xe6\xb5\x8b\xe6\x8a\xa5\xe5\x91\x8a \xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb9",
       L"\x68c0\x6d4b\x62a5\x544a \x6587\x4ef6\x5939"},
      // é, the last BMP character, U+10000 and U+1F600 (a surrogate pair each)
      {"\xc3\xa9\xef\xbf\xbf\xf0\x90\x80\x80\xf0\x9f\x98\x80",
       L"\x00e9\xffff\xd800\xdc00\xd83d\xde00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
  }
  // A NUL inside is kept, not taken for the end.
  const std::string with_nul("a\0b", 3);
  EXPECT_EQ(Utf8ToWide(with_nul), std::wstring(L"a\0b", 3));
  EXPECT_EQ(WideToUtf8(std::wstring(L"a\0b", 3)), with_nul);
}

TEST(WideTextTest, InvalidUtf8BecomesOneReplacementPerByte) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"\x80", L"\xfffd"},                                // a stray continuation byte
      {"a\xe6\x96", L"a\xfffd\xfffd"},                    // 文 cut off after two bytes
      {"\xc0\xaf", L"\xfffd\xfffd"},                      // an overlong "/"
      {"\xed\xa0\x80", L"\xfffd\xfffd\xfffd"},            // an encoded surrogate
      {"\xf5\x80\x80\x80", L"\xfffd\xfffd\xfffd\xfffd"},  // above U+10FFFF
      {"\xff\xe6\x96\x87", L"\xfffd\x6587"},              // decoding goes on after a bad byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
  }
}

TEST(WideTextTest, LoneSurrogatesBecomeReplacementCharacters) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  };
  const Case cases[] = {
      {L"\xd800", "\xef\xbf\xbd"},                              // a high one at the end
      {L"\xdc00x", "\xef\xbf\xbdx"},                            // a low one alone
      {L"\xd83d\xd83d\xde00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},  // a high one before a pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
  }
}

}  // namespace
}  // namespace articlecheck

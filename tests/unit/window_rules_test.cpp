// The window's rules that need no window: which addresses go to the
// desktop, and the line ends of a text taken from the edit box.
#include <gtest/gtest.h>

#include <string>

#include "app/shared/line_ends.h"
#include "app/shared/web_address.h"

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
      {u"HTTPS://host/", false},  // the list holds lower-case schemes only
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

}  // namespace
}  // namespace articlecheck

#include "web/cookies.h"

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

TEST(ExtractSetCookiesTest, TakesTheFirstPairOfEveryExactSetCookieLine) {
  struct Case {
    const char* name;
    const char* headers;
    const char* expected;
  };
  const Case cases[] = {
      {"no headers", "", ""},
      {"no Set-Cookie", "Content-Type: text/html\r\nContent-Length: 5", ""},
      {"attributes are left out", "Set-Cookie: a=1; path=/\r\nSet-Cookie: b=2", "a=1; b=2"},
      {"small letters are not taken", "set-cookie: a=1\r\nSet-Cookie: b=2", "b=2"},
      {"no space after the colon is not taken", "Set-Cookie:a=1\r\nSet-Cookie: b=2", "b=2"},
      {"two headers for one name both stay", "Set-Cookie: a=1\r\nSet-Cookie: a=2", "a=1; a=2"},
      {"deleted entries are kept here", "Set-Cookie: a=deleted; Max-Age=0", "a=deleted"},
      {"value is trimmed", "Set-Cookie:   a=1   ", "a=1"},
      {"empty value still adds its separator", "Set-Cookie: ;x\r\nSet-Cookie: b=2", "; b=2"},
      {"other headers between", "Date: x\r\nSet-Cookie: a=1; HttpOnly\r\nServer: y", "a=1"},
      // Only the name before the first ": " is compared.
      {"name followed by more text", "Set-Cookie-2: a=1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractSetCookies(c.headers), c.expected);
  }
}

TEST(MergeCookieListsTest, ReceivedWinDeletedGoRepeatsGo) {
  struct Case {
    const char* name;
    const char* sent;
    const char* received;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing", "", "", ""},
      {"received entry replaces a sent one", "x=1; y=2", "y=3", "y=3; x=1"},
      {"deleted by the response", "x=1", "x=deleted", ""},
      {"sent entry that is itself deleted", "x=1; y=deleted", "", "x=1"},
      {"spaces around the equals sign go", "x = 1", "", "x=1"},
      {"full-width spaces go too", "x\xA1\xA1=1", "", "x=1"},
      {"exact repeats go", "a=1; a=1", "", "a=1"},
      {"first of two sent entries with one name", "a=1; a=2", "", "a=1"},
      {"two received entries for one name both stay", "", "a=1; a=2", "a=1; a=2"},
      {"nothing sent", "", "a=1", "a=1"},
      {"names compare with exact case", "A=1", "a=2", "a=2; A=1"},
      {"entry without equals sign is a name alone", "flag; x=1", "flag=2", "flag=2; x=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MergeCookieLists(c.sent, c.received), c.expected);
  }
}

TEST(CookieNameTest, TrimmedTextBeforeTheFirstEqualsSign) {
  EXPECT_EQ(CookieName(" a =1=2"), "a");
  EXPECT_EQ(CookieName("  flag "), "flag");
  EXPECT_EQ(CookieName("=v"), "");
  EXPECT_TRUE(HasCookieNamed({"a=1", "b =2"}, "b"));
  EXPECT_FALSE(HasCookieNamed({"a=1", "bb=2"}, "b"));
  EXPECT_FALSE(HasCookieNamed({}, ""));
}

TEST(JoinUniqueTest, KeepsTheFirstOfEachPieceInOrder) {
  EXPECT_EQ(JoinUnique("a; b; a; c; b", "; "), "a; b; c");
  EXPECT_EQ(JoinUnique("a=1; a=2", "; "), "a=1; a=2");
  EXPECT_EQ(JoinUnique("", "; "), "");
  EXPECT_EQ(JoinUnique("a,,a,", ","), "a,");
}

}  // namespace
}  // namespace articlecheck

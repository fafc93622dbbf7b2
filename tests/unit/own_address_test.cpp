// Which result addresses are the writer's own, and which beginnings the
// own_addresses setting takes.
#include "check/own_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/own_addresses.h"

namespace articlecheck {
namespace {

// The scheme and host of a beginning match in any case, but the rest matches byte for byte. The
// address must continue past the beginning only at a boundary. Against "s?id=12", '&' or '#' may
// follow but '3' may not. After a bare host, "/any" may follow but ".org" or "x" may not, and an
// address shorter than the beginning never matches. A port, userinfo or longer host makes an
// address foreign.
TEST(OwnAddressTest, AnAddressIsOwnWhenItBeginsWithAGivenBeginningAtABoundary) {
  const std::vector<std::string> own = {"https://Baijiahao.Baidu.com/s?id=12",
                                        "http://blog.example/u/", "https://mine.example"};
  struct Case {
    const char* url;
    bool own;
  };
  const Case cases[] = {
      {"https://baijiahao.baidu.com/s?id=12", true},  // scheme and host: any case
      {"HTTPS://BAIJIAHAO.BAIDU.COM/s?id=12", true},
      {"https://baijiahao.baidu.com/s?id=12&wfr=spider", true},
      {"https://baijiahao.baidu.com/s?id=12#top", true},
      {"https://baijiahao.baidu.com/s?id=123", false},  // another article
      {"https://baijiahao.baidu.com/s?ID=12", false},   // the rest: byte for byte
      {"https://baijiahao.baidu.com/s?id=1", false},
      {"http://baijiahao.baidu.com/s?id=12", false},  // another scheme
      {"https://baijiahao.baidu.com:443/s?id=12", false},
      {"https://baijiahao.baidu.com.evil.example/s?id=12", false},
      {"https://x@baijiahao.baidu.com/s?id=12", false},
      {"http://blog.example/u/", true},
      {"http://blog.example/u/post-1", true},  // the beginning ends with '/'
      {"http://blog.example/u", false},
      {"https://mine.example", true},
      {"https://mine.example/any?thing", true},
      {"https://mine.example.org/", false},
      {"https://mine.examplex", false},
      {"", false},
      {"mine.example", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOwnAddress(c.url, own), c.own) << c.url;
  }
  // With an empty list of beginnings, no address is own.
  EXPECT_FALSE(IsOwnAddress("https://mine.example/", {}));
}

// Entries are separated by spaces or tabs, and an empty or all-blank value is valid with no
// entries. Each entry needs an http or https scheme in any case and a non-empty host, with no
// userinfo, and only ASCII text, so percent-encoding is accepted. A single bad entry makes the
// whole value invalid.
TEST(OwnAddressTest, TheSettingTakesHttpAddressBeginningsSeparatedByBlanks) {
  struct Case {
    const char* value;
    bool valid;
    std::vector<std::string> prefixes;  // when valid
  };
  const Case cases[] = {
      {"", true, {}},
      {"  \t ", true, {}},
      {"https://a.example", true, {"https://a.example"}},
      {" HTTP://a.example/u/  https://b.example:8443/s?id=1\t",
       true,
       {"HTTP://a.example/u/", "https://b.example:8443/s?id=1"}},
      {"https://a.example/%E6%96%87", true, {"https://a.example/%E6%96%87"}},
      {"a.example", false, {}},
      {"ftp://a.example/", false, {}},
      {"https://", false, {}},
      {"https:///path", false, {}},
      {"https://?q", false, {}},
      {"https://u:p@a.example/", false, {}},
      {"https://a.example/文", false, {}},
      {"https://a.example/ ok.example", false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidOwnAddressList(c.value), c.valid) << c.value;
    // SplitOwnAddresses keeps the entries' order and original case. It is checked only for valid
    // values.
    if (c.valid) {
      EXPECT_EQ(SplitOwnAddresses(c.value), c.prefixes) << c.value;
    }
  }
  // An overly long beginning is refused on its own.
  EXPECT_FALSE(IsValidOwnAddress("https://a.example/" + std::string(2000, 'x')));
}

}  // namespace
}  // namespace articlecheck

/*
 * Checks IsValidHost against host strings that are either accepted or refused. It accepts a name
 * or dotted address, or a bracketed IPv6 address, each with an optional decimal port from 1 to
 * 65535. It refuses everything else: schemes, paths, user parts, stray bytes, and malformed ports
 * or brackets.
 */
#include "settings/host_name.h"

#include <string>

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

TEST(HostNameTest, AcceptsNamesAddressesAndPorts) {
  // The accepted cases include the edges: a one-letter name, upper case, and ports 1 and 65535.
  for (const char* host : {"m.baidu.com", "localhost", "127.0.0.1", "127.0.0.1:8443",
                           "a-b.example:1", "example.com:65535", "[::1]", "[::1]:443",
                           "[2001:DB8::a]:8080", "[::ffff:127.0.0.1]", "x", "EXAMPLE.COM"}) {
    EXPECT_TRUE(IsValidHost(host)) << host;
  }
}

TEST(HostNameTest, RefusesEverythingElse) {
  // Each case carries a readable name for SCOPED_TRACE, because several hosts hold control or zero
  // bytes that would print badly.
  struct Case {
    const char* name;
    // This is a std::string rather than a const char*, so the zero-byte case keeps all three of
    // its bytes instead of stopping at "a".
    std::string host;
  } const cases[] = {
      {"empty", ""},
      {"colon alone", ":"},
      {"two colons", "a:b:c"},
      {"port past 65535", "example.com:99999"},
      {"port 0", "example.com:0"},
      {"leading zero", "example.com:080"},
      {"six-digit port", "example.com:000443"},
      {"empty port", "example.com:"},
      {"port without name", ":443"},
      {"letters in the port", "example.com:44a"},
      {"signed port", "example.com:+443"},
      {"scheme", "https://example.com"},
      {"path", "example.com/x"},
      {"user", "user@example.com"},
      {"space", "exa mple.com"},
      {"leading dot", ".example.com"},
      {"leading hyphen", "-example.com"},
      {"underscore", "a_b.example"},
      {"non-ASCII", "\xD6\xD0.example"},
      {"control byte", "example.com\r\nX: 1"},
      {"zero byte", std::string("a\0b", 3)},
      {"empty brackets", "[]"},
      {"unclosed bracket", "[::1"},
      {"name in brackets", "[example.com]"},
      {"text after brackets", "[::1]x"},
      {"bracket port empty", "[::1]:"},
      {"bracket port too big", "[::1]:65536"},
      {"bracket inside a name", "a[::1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // PrintToString escapes the bytes, so a failing host shows its control and zero bytes visibly.
    EXPECT_FALSE(IsValidHost(c.host)) << testing::PrintToString(c.host);
  }
}

}  // namespace
}  // namespace articlecheck

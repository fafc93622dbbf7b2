// The server a failure names: the host of the address it ended at, or of the
// proxy, never with the user and password an address may carry.
#include "web/address_host.h"

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

TEST(AddressHostTest, NamesHostAndPortOnlyAsTheAddressGivesThem) {
  struct Case {
    const char* address;
    const char* host;
  };
  const Case cases[] = {
      {"https://m.baidu.com/sf/vsearch?word=x", "m.baidu.com"},
      {"https://127.0.0.1:8443/s?id=1", "127.0.0.1:8443"},
      {"http://Articles.Example:80/s?id=1#top", "Articles.Example:80"},
      {"https://[::1]:8443/", "[::1]:8443"},
      {"https://user:secret@other.example/s?id=1", "other.example"},
      // Proxy settings: with or without a scheme, any scheme.
      {"http://proxy.example:3128", "proxy.example:3128"},
      {"proxy.example:3128", "proxy.example:3128"},
      {"socks5://user:pw@10.0.0.1:1080", "10.0.0.1:1080"},
      {"", ""},
      {"https://", ""},
      {"not an address at all", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(AddressHost(c.address), c.host);
  }
}

}  // namespace
}  // namespace articlecheck

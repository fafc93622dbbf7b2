#include "engine/proxy_address.h"

#include "data/ascii.h"
#include "data/translation.h"
#include "engine/host_name.h"

namespace articlecheck {

namespace {

// The proxy kinds the HTTP client speaks. Any other scheme it would refuse
// only when a request is made, or (an unknown one) take as part of a host.
constexpr std::string_view kProxySchemes[] = {"http",    "https",  "socks4",
                                              "socks4a", "socks5", "socks5h"};

}  // namespace

bool IsValidProxy(std::string_view proxy) {
  const std::size_t scheme_end = proxy.find("://");
  if (scheme_end != std::string_view::npos) {
    const std::string_view scheme = proxy.substr(0, scheme_end);
    bool known = false;
    for (std::string_view candidate : kProxySchemes) {
      known = known || EqualsIgnoringAsciiCase(scheme, candidate);
    }
    if (!known) return false;
    proxy.remove_prefix(scheme_end + 3);
  }
  if (!proxy.empty() && proxy.back() == '/') proxy.remove_suffix(1);
  // A user name and password ("user:pw@host") fail here: '@' is no host
  // character.
  return IsValidHost(proxy);
}

std::string ProxyRuleWords() {
  return _(
      "must be [SCHEME://]HOST[:PORT] with SCHEME http, https, socks4, socks4a, socks5 or "
      "socks5h (none means http) and PORT 1 to 65535, without a user name or password");
}

}  // namespace articlecheck

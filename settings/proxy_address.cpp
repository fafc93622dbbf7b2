#include "settings/proxy_address.h"

#include "data/ascii.h"
#include "data/translation.h"
#include "settings/host_name.h"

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
  // An authenticating proxy takes its user name and password before the
  // host; they are a secret, which no message repeats (a message names the
  // proxy by its host alone).
  const std::size_t at = proxy.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = proxy.substr(0, at);
    if (user.empty() || user.front() == ':') return false;
    for (char c : user) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte <= 0x20 || byte == 0x7F || c == '/' || c == '@') return false;
    }
    proxy.remove_prefix(at + 1);
  }
  return IsValidHost(proxy);
}

std::string ProxyRuleWords() {
  return _(
      "must be [SCHEME://][USER[:PASSWORD]@]HOST[:PORT] with SCHEME http, https, socks4, "
      "socks4a, socks5 or socks5h (none means http) and PORT 1 to 65535");
}

}  // namespace articlecheck

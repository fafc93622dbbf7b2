// The one rule for the proxy setting, applied by the settings file, the
// settings dialog and the command line's --proxy: an address the HTTP client
// takes as a proxy, and nothing it would read some other way.
#ifndef ARTICLECHECK_SETTINGS_PROXY_ADDRESS_H_
#define ARTICLECHECK_SETTINGS_PROXY_ADDRESS_H_

#include <string>
#include <string_view>

namespace articlecheck {

// True for "[scheme://][user[:password]@]host[:port][/]": a scheme of http,
// https, socks4, socks4a, socks5 or socks5h in any case (none means http),
// the user name and password of an authenticating proxy (no blank, control
// character, '/' or '@' in them; the password may be empty), then a host
// with an optional port 1..65535 as IsValidHost (settings/host_name.h) has
// them, then at most a "/". Nothing else: no path, no spaces. "" is no proxy
// address (the settings take it as "no proxy").
bool IsValidProxy(std::string_view proxy);

// What every refusal of a proxy says, in the user's language (data/
// translation.h), starting "must be": the settings file after the line and
// key, --proxy after the option, the settings dialog alone under the field.
// It never quotes the value refused.
std::string ProxyRuleWords();

}  // namespace articlecheck

#endif  // ARTICLECHECK_SETTINGS_PROXY_ADDRESS_H_

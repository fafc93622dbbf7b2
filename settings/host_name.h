// The one rule for the hosts of the settings: a name or an address, with an
// optional port.
#ifndef ARTICLECHECK_SETTINGS_HOST_NAME_H_
#define ARTICLECHECK_SETTINGS_HOST_NAME_H_

#include <string_view>

namespace articlecheck {

// True for "name" or "name:port": a name of letters, digits, '.' and '-'
// that does not start with '.' or '-', or an IPv6 literal in brackets
// ("[::1]"); a port of 1..65535 without leading zeros. No scheme, path, user
// or spaces.
bool IsValidHost(std::string_view host);

}  // namespace articlecheck

#endif  // ARTICLECHECK_SETTINGS_HOST_NAME_H_

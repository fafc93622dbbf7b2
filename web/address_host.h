// The server an address names, as a message names it.
#ifndef ARTICLECHECK_WEB_ADDRESS_HOST_H_
#define ARTICLECHECK_WEB_ADDRESS_HOST_H_

#include <string>
#include <string_view>

namespace articlecheck {

// "host" or "host:port" (the port only when the address gives one) of an
// absolute address ("https://a.example:8443/s?id=1") or of a proxy address,
// which may lack its scheme ("proxy.example:3128"); an IPv6 host keeps its
// brackets. User and password are never part of it. "" when the address
// cannot be parsed or names no host.
std::string AddressHost(std::string_view address);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_ADDRESS_HOST_H_

/*
 * Checks a host setting: either a bracketed IPv6 literal or a plain name, each with an optional
 * ":port", using small ASCII character tests and separate checks for name, literal and port.
 */
#include "settings/host_name.h"

namespace articlecheck {

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsAsciiAlnum(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsValidPort(std::string_view port) {
  // At most five digits keeps the sum far inside int before the 65535 bound; a leading '0' refuses
  // both "0" and padded ports such as "080".
  if (port.empty() || port.size() > 5 || port.front() == '0') return false;
  int number = 0;
  for (char c : port) {
    if (!IsAsciiDigit(c)) return false;
    number = number * 10 + (c - '0');
  }
  return number <= 65535;
}

bool IsValidName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (char c : name) {
    if (!IsAsciiAlnum(c) && c != '.' && c != '-') return false;
  }
  return true;
}

bool IsValidIpv6Literal(std::string_view inside) {
  if (inside.empty()) return false;
  for (char c : inside) {
    if (!IsAsciiHexDigit(c) && c != ':' && c != '.') return false;
  }
  return true;
}

}  // namespace

bool IsValidHost(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    std::size_t close = host.find(']');
    // For "[::1]:8080", close is 4, so "::1" is the literal and the rest ":8080" must be ':' plus
    // a valid port; "[]" gives an empty literal and fails.
    if (close == std::string_view::npos || !IsValidIpv6Literal(host.substr(1, close - 1))) {
      return false;
    }
    std::string_view rest = host.substr(close + 1);
    if (rest.empty()) return true;
    return rest.front() == ':' && IsValidPort(rest.substr(1));
  }
  std::size_t colon = host.find(':');
  if (colon == std::string_view::npos) return IsValidName(host);
  return IsValidName(host.substr(0, colon)) && IsValidPort(host.substr(colon + 1));
}

}  // namespace articlecheck

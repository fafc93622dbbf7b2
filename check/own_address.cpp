#include "check/own_address.h"

#include "data/ascii.h"

namespace articlecheck {
namespace {

// The length of the scheme and host part of `address`: up to the first '/',
// '?' or '#' after "://"; 0 when it has no "://".
std::size_t OriginLength(std::string_view address) {
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) return 0;
  const std::size_t end = address.find_first_of("/?#", scheme_end + 3);
  return end == std::string_view::npos ? address.size() : end;
}

bool IsBoundary(char c) { return c == '/' || c == '?' || c == '&' || c == '#'; }

bool BeginsWith(std::string_view url, std::string_view prefix) {
  const std::size_t origin = OriginLength(prefix);
  if (origin == 0 || OriginLength(url) != origin) return false;
  if (!EqualsIgnoringAsciiCase(url.substr(0, origin), prefix.substr(0, origin))) return false;
  if (url.size() < prefix.size() ||
      url.compare(origin, prefix.size() - origin, prefix.substr(origin)) != 0) {
    return false;
  }
  // A beginning that stops inside a name or value ("id=12") does not stand
  // for a longer one ("id=123").
  if (url.size() == prefix.size()) return true;
  const char last = prefix.back();
  return IsBoundary(last) || last == '=' || IsBoundary(url[prefix.size()]);
}

}  // namespace

bool IsOwnAddress(std::string_view url, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (BeginsWith(url, prefix)) return true;
  }
  return false;
}

}  // namespace articlecheck

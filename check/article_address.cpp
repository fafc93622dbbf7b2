#include "check/article_address.h"

#include "data/ascii.h"

namespace articlecheck {
namespace {

// The address after "http://" or "https://"; false for any other scheme.
bool AfterScheme(std::string_view url, std::string_view* rest) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (StartsWithIgnoringAsciiCase(url, scheme)) {
      *rest = url.substr(scheme.size());
      return true;
    }
  }
  return false;
}

// True when `query` has a parameter named "id".
bool HasIdParameter(std::string_view query) {
  constexpr std::string_view kName = "id=";
  if (query.substr(0, kName.size()) == kName) return true;
  return query.find("&id=") != std::string_view::npos;
}

}  // namespace

bool IsArticleUrl(std::string_view url, std::string_view article_host) {
  std::string_view rest;
  if (article_host.empty() || !AfterScheme(url, &rest)) return false;
  // The authority ends where the path, the query or the fragment begins.
  // Comparing it whole with the setting leaves no room for a user part, a
  // port the setting does not name, or a look-alike host.
  const std::size_t authority_end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authority_end);
  if (authority.find('@') != std::string_view::npos ||
      !EqualsIgnoringAsciiCase(authority, article_host) ||
      authority_end == std::string_view::npos) {
    return false;
  }
  rest.remove_prefix(authority_end);
  constexpr std::string_view kPath = "/s?";
  if (rest.substr(0, kPath.size()) != kPath) return false;
  rest.remove_prefix(kPath.size());
  return HasIdParameter(rest.substr(0, rest.find('#')));
}

}  // namespace articlecheck

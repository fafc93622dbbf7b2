/*
 * Validates, splits and joins the own_addresses setting. The setting text is split on blanks into
 * single beginnings. Each beginning must be printable ASCII with an http or https scheme and a
 * host free of '@'. Valid beginnings hold no blank, so joining them with single spaces gives text
 * that splits back into the same list.
 */
#include "settings/own_addresses.h"

#include "data/ascii.h"
#include "data/translation.h"

namespace articlecheck {
namespace {

constexpr std::size_t kMaxOwnAddressBytes = 2000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool IsValidOwnAddress(std::string_view prefix) {
  if (prefix.size() > kMaxOwnAddressBytes) return false;
  for (char c : prefix) {
    const auto byte = static_cast<unsigned char>(c);
    // This refuses any byte outside 0x21..0x7E, blanks included, before the scheme is looked at.
    if (byte < 0x21 || byte > 0x7E) return false;
  }
  std::size_t rest = 0;
  if (prefix.size() >= 7 && EqualsIgnoringAsciiCase(prefix.substr(0, 7), "http://")) {
    rest = 7;
  } else if (prefix.size() >= 8 && EqualsIgnoringAsciiCase(prefix.substr(0, 8), "https://")) {
    rest = 8;
  } else {
    return false;
  }
  const std::string_view host = prefix.substr(rest, prefix.find_first_of("/?#", rest) - rest);
  // A user part would let the beginning of one host's address stand for
  // another's.
  return !host.empty() && host.find('@') == std::string_view::npos;
}

std::vector<std::string> SplitOwnAddresses(std::string_view value) {
  std::vector<std::string> prefixes;
  std::size_t i = 0;
  // Runs of spaces or tabs separate beginnings, so "  a\tb " gives {"a", "b"} and a value of
  // blanks alone gives none.
  while (i < value.size()) {
    while (i < value.size() && IsBlank(value[i])) ++i;
    std::size_t end = i;
    while (end < value.size() && !IsBlank(value[end])) ++end;
    if (end > i) prefixes.emplace_back(value.substr(i, end - i));
    i = end;
  }
  return prefixes;
}

bool IsValidOwnAddressList(std::string_view value) {
  for (const std::string& prefix : SplitOwnAddresses(value)) {
    if (!IsValidOwnAddress(prefix)) return false;
  }
  return true;
}

std::string JoinOwnAddresses(const std::vector<std::string>& prefixes) {
  std::string value;
  for (const std::string& prefix : prefixes) {
    if (!value.empty()) value += ' ';
    value += prefix;
  }
  return value;
}

std::string OwnAddressRuleWords() {
  return _(
      "must be addresses beginning with http:// or https:// and a host, separated by "
      "spaces, without blanks or other characters than printable ASCII inside one");
}

}  // namespace articlecheck

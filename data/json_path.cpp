/*
 * Parses the path in one left-to-right scan in which want_member switches between reading a member
 * name and reading a "." or a bracketed index. A name right after "]" meets the "[" check while
 * want_member is false, and so fails.
 */
#include "data/json_path.h"

#include <limits>

namespace articlecheck {

std::optional<std::vector<JsonPathStep>> ReadJsonPath(std::string_view path) {
  std::vector<JsonPathStep> steps;
  std::size_t i = 0;
  // A member name is expected at the start (unless an index comes first) and
  // after every ".".
  bool want_member = !path.empty() && path[0] != '[';
  while (i < path.size()) {
    if (want_member) {
      std::size_t end = path.find_first_of(".[]", i);
      if (end == std::string_view::npos) end = path.size();
      if (end == i) return std::nullopt;
      steps.push_back({false, path.substr(i, end - i), 0});
      i = end;
      want_member = false;
      continue;
    }
    if (path[i] == '.') {
      ++i;
      if (i == path.size()) return std::nullopt;
      want_member = true;
      continue;
    }
    if (path[i] != '[') return std::nullopt;
    ++i;
    std::uint64_t index = 0;
    std::size_t digits = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    while (i < path.size() && path[i] >= '0' && path[i] <= '9') {
      std::uint64_t digit = static_cast<std::uint64_t>(path[i] - '0');
      // This is the test index * 10 + digit > kMax, rearranged so that nothing overflows; from
      // that point on index stays at kMax.
      index = index > (kMax - digit) / 10 ? kMax : index * 10 + digit;
      ++i;
      ++digits;
    }
    if (digits == 0 || i == path.size() || path[i] != ']') return std::nullopt;
    ++i;
    steps.push_back({true, {}, index});
  }
  return steps;
}

}  // namespace articlecheck

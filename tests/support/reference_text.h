// The searching rule of data/text.h written out step by step, as slowly as it
// reads, for tests to compare the fast primitives with: try the pattern at the
// current offset, otherwise step one character. The walk reads the bytes from
// the start offset on as if the text began there, so it may begin inside a
// two-byte character.
#ifndef ARTICLECHECK_TESTS_SUPPORT_REFERENCE_TEXT_H_
#define ARTICLECHECK_TESTS_SUPPORT_REFERENCE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

// The width of the character at `offset` of the walk over `text`: a byte of
// 0x80 or above takes the next byte with it, unless it is the last byte.
inline std::size_t ReferenceWidth(std::string_view text, std::size_t offset) {
  return static_cast<unsigned char>(text[offset]) >= 0x80 && offset + 1 < text.size() ? 2 : 1;
}

// `pattern` at `offset` of `text`, with only A-Z / a-z folded when
// `ignore_case`.
inline bool ReferenceMatchesAt(std::string_view text, std::size_t offset, std::string_view pattern,
                               bool ignore_case) {
  if (offset + pattern.size() > text.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    unsigned char a = text[offset + i], b = pattern[i];
    if (ignore_case) {
      if (a >= 'A' && a <= 'Z') a += 32;
      if (b >= 'A' && b <= 'Z') b += 32;
    }
    if (a != b) return false;
  }
  return true;
}

// FindText's answer: the 1-based position, or -1.
inline std::int64_t ReferenceFind(std::string_view text, std::string_view pattern,
                                  std::int64_t start, bool ignore_case) {
  if (pattern.empty()) return -1;
  const std::size_t offset = start >= 1 ? static_cast<std::size_t>(start - 1) : 0;
  if (offset >= text.size()) return -1;
  const std::string_view tail = text.substr(offset);
  for (std::size_t at = 0; at < tail.size(); at += ReferenceWidth(tail, at)) {
    if (ReferenceMatchesAt(tail, at, pattern, ignore_case)) {
      return static_cast<std::int64_t>(offset + at) + 1;
    }
  }
  return -1;
}

// ReplaceText's answer.
inline std::string ReferenceReplace(std::string_view text, std::string_view pattern,
                                    std::string_view replacement, bool ignore_case) {
  if (text.empty() || pattern.empty()) return std::string(text);
  std::string out;
  std::size_t at = 0;
  while (at + pattern.size() <= text.size()) {
    if (ReferenceMatchesAt(text, at, pattern, ignore_case)) {
      out += replacement;
      at += pattern.size();
    } else {
      const std::size_t width = ReferenceWidth(text, at);
      out += text.substr(at, width);
      at += width;
    }
  }
  out += text.substr(at);
  return out;
}

// SplitText's answer: the pieces between exact separators; with max_count
// at most that many.
inline std::vector<std::string> ReferenceSplit(std::string_view text, std::string_view separator,
                                               std::optional<int> max_count = std::nullopt) {
  std::vector<std::string> pieces;
  if (text.empty() || (max_count.has_value() && *max_count <= 0)) return pieces;
  if (separator.empty()) return {std::string(text)};
  std::size_t begin = 0;
  std::size_t at = 0;
  while (at + separator.size() <= text.size()) {
    if (ReferenceMatchesAt(text, at, separator, false)) {
      pieces.emplace_back(text.substr(begin, at - begin));
      at += separator.size();
      begin = at;
      if (max_count.has_value() && static_cast<int>(pieces.size()) == *max_count) return pieces;
    } else {
      at += ReferenceWidth(text, at);
    }
  }
  if (begin < text.size()) pieces.emplace_back(text.substr(begin));
  return pieces;
}

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_REFERENCE_TEXT_H_

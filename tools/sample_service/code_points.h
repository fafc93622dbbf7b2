// Walking the characters of UTF-8 text in the search simulation.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CODE_POINTS_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CODE_POINTS_H_

#include <cstdint>
#include <string_view>

#include "data/utf8.h"

namespace articlecheck::sample {

// Calls visit(code) for every character of `text`, in order; a byte that
// begins no well-formed sequence is visited as U+FFFD.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  auto p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    std::uint32_t code = 0;
    const int length = DecodeUtf8(p, end, &code);
    visit(length > 0 ? static_cast<char32_t>(code) : char32_t{0xFFFD});
    p += length > 0 ? length : 1;
  }
}

// The characters a search engine indexes: Chinese ones, ASCII letters and
// digits. Spaces and punctuation carry nothing.
inline bool IsIndexedCharacter(char32_t c) {
  return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= '0' && c <= '9') ||
         (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_CODE_POINTS_H_

#include "data/char_starts.h"

#include <cstdint>
#include <cstring>

namespace articlecheck {

namespace {

// Every byte below 0x80 ends a character: at a character start it is a
// one-byte character, anywhere else it is the second byte of a two-byte one.
// So the position after the last such byte before `offset` is a character
// start, and from there to `offset` only lead/trail pairs follow. Returns that
// position, or `floor` when every byte of [floor, offset) is 0x80 or above.
size_t ResyncPoint(std::string_view text, size_t floor, size_t offset) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = offset;
  // Eight bytes at a time through long runs of two-byte characters.
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  while (i - floor >= 8) {
    uint64_t word;
    std::memcpy(&word, data + i - 8, 8);
    if ((word & kHighBits) != kHighBits) break;
    i -= 8;
  }
  while (i > floor) {
    if (data[i - 1] < 0x80) return i;
    --i;
  }
  return floor;
}

}  // namespace

CharStartCursor::CharStartCursor(std::string_view text, size_t origin)
    : text_(text), anchor_(origin), last_offset_(origin), last_answer_(origin <= text.size()) {}

bool CharStartCursor::IsStart(size_t offset) {
  if (offset > text_.size()) return false;
  if (offset == last_offset_) return last_answer_;
  if (offset < anchor_) return false;  // before the origin
  bool start = offset == text_.size() || (offset - ResyncPoint(text_, anchor_, offset)) % 2 == 0;
  // The next character start at or after `offset`: the offset itself, or the
  // byte after the trail byte it points at.
  anchor_ = start ? offset : offset + 1;
  last_offset_ = offset;
  last_answer_ = start;
  return start;
}

}  // namespace articlecheck

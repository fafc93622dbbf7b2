// Character starts of a GBK text. A byte below 0x80 is a one-byte character;
// a byte of 0x80 or above starts a two-byte character whatever the next byte
// is. A lead byte that is the very last byte of the text counts as a one-byte
// character, so a walk never reads past the end.
//
// The walk may begin anywhere (an `origin` in the middle of a two-byte
// character included): the bytes from the origin on are then read as if the
// text began there. This is how the searching primitives see a text when they
// are given a start position.
#ifndef ARTICLECHECK_DATA_CHAR_STARTS_H_
#define ARTICLECHECK_DATA_CHAR_STARTS_H_

#include <cstddef>
#include <string_view>

namespace articlecheck {

// Bytes of the character that begins at `offset` (< text.size()): 2 for a lead
// byte with a byte after it, else 1.
inline size_t CharWidthAt(std::string_view text, size_t offset) {
  return static_cast<unsigned char>(text[offset]) >= 0x80 && offset + 1 < text.size() ? 2 : 1;
}

// Answers "is `offset` a character start of the walk that begins at `origin`"
// for offsets that never decrease from one call to the next. The answers cost
// amortised O(1) each: all calls together read each byte of the text at most
// once. The cursor keeps a view of the text, which must outlive it.
class CharStartCursor {
 public:
  explicit CharStartCursor(std::string_view text, size_t origin = 0);

  // True when a character begins at `offset`. Offsets before the origin or
  // past the end give false; the end of the text (offset == size) is always a
  // boundary and gives true. `offset` must be at least the offset of the
  // previous call.
  bool IsStart(size_t offset);

 private:
  std::string_view text_;
  // A known character start; no later query lies before it, except a repeat
  // of the previous query, which is answered from last_*.
  size_t anchor_;
  size_t last_offset_;
  bool last_answer_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_CHAR_STARTS_H_

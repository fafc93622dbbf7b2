// The folded form of a text that the reworded comparison works on: what a
// rewording by punctuation, spacing, width, letter case or script (traditional
// or simplified characters) leaves unchanged.
//
// A GBK text is read character by character (the character rule of
// data/text.h) and each character is
//   - kept as one unit when it is a letter or a digit: ASCII letters folded
//     to lower case, full-width letters and digits folded to their ASCII
//     forms, Chinese characters folded to their simplified form
//     (data/simplified_table.h), other scripts' letters (kana, Greek,
//     Cyrillic, accented Latin, bopomofo) kept as they are;
//   - dropped otherwise: punctuation, symbols, white space of every width,
//     control bytes, and bytes that are not valid GBK (a pair GBK does not
//     hold is dropped whole, a lone trailing lead byte or 0xFF alone).
// Digits are kept as written: "2023" and "二零二三" differ.
//
// Pure functions; any thread may call.
#ifndef ARTICLECHECK_CHECK_REWORDED_TEXT_H_
#define ARTICLECHECK_CHECK_REWORDED_TEXT_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace articlecheck {

struct FoldedText {
  // One entry per kept character: an ASCII byte (below 0x80) or a GBK
  // two-byte form lead << 8 | trail (0x8140 and above).
  std::vector<std::uint16_t> units;
  // For units[i], the 0-based byte offsets of its character in the original
  // text: it occupies [starts[i], ends[i]).
  std::vector<int> starts;
  std::vector<int> ends;
};

// The folded form of `text` (GBK). Time and memory linear in its length.
FoldedText FoldText(std::string_view text);

// The folded units alone written back as GBK bytes (for tests and
// messages): ASCII units as one byte, two-byte forms as two.
std::string FoldedBytes(const FoldedText& folded);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_REWORDED_TEXT_H_

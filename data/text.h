// Text primitives. A Text is a byte string in the GBK code page (code page
// 936); it never holds a zero byte. Lengths and positions count bytes,
// positions are 1-based and a search that finds nothing yields -1. An absent
// text and the empty text are the same everywhere.
//
// Character rule: a byte below 0x80 is a one-byte character; a byte of 0x80 or
// above starts a two-byte character whose second byte is the next byte,
// whatever its value; a lead byte that is the last byte of the text counts
// as a one-byte character. FindText, ReplaceText, SplitText, TrimSpaces and
// RemoveSpaces try matches only at character starts and step over both bytes
// of a two-byte character. TextLength, TextLeft, TextRight and TextMid count
// bytes and may cut a two-byte character in half.
//
// Spaces are exactly the ASCII space 0x20 and the full-width space 0xA1 0xA1.
// ignore_case folds only the ASCII letters A-Z / a-z, byte by byte.
//
// Every function here is pure: it keeps no state and may run on any thread.
#ifndef ARTICLECHECK_DATA_TEXT_H_
#define ARTICLECHECK_DATA_TEXT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

using Text = std::string;
// An ordered list of texts; the program's logic numbers its elements 1..count.
using TextList = std::vector<Text>;

// Length in bytes.
int TextLength(std::string_view text);
// The first n bytes; the whole text when n >= its length; empty when n <= 0.
Text TextLeft(std::string_view text, int n);
// The last n bytes, with the limits of TextLeft.
Text TextRight(std::string_view text, int n);
// n bytes from the 1-based position; empty when the position is outside
// 1..length or n <= 0; ends at the last byte when the run passes it.
Text TextMid(std::string_view text, int position, int n);

// A one-byte text holding the byte `code` (0..255; other values give their
// low 8 bits); empty for 0.
Text CharFromCode(int code);
// The byte at the 1-based position as a signed 8-bit value; 0 for an empty
// text or a position outside 1..length.
int CharCode(std::string_view text, int position = 1);

// 1-based position of the first match of `pattern` that begins at a character
// start at or after `start` (start <= 0 means the first byte); -1 when there
// is none or when start is past the end. An empty pattern gives -1. The walk
// over characters begins at `start`, even inside a two-byte character.
int FindText(std::string_view text, std::string_view pattern, int start = 0,
             bool ignore_case = false);

// The text with every non-overlapping occurrence of `pattern` (left to right,
// at character starts) replaced; an empty text or pattern gives the text as
// it is. The inserted replacement is never scanned again.
Text ReplaceText(std::string_view text, std::string_view pattern, std::string_view replacement = {},
                 bool ignore_case = false);

// The pieces between separators (exact match, at character starts).
// Consecutive separators give empty pieces; a trailing separator gives no
// empty last piece. An empty text, or max_count <= 0, gives an empty list; an
// empty separator gives the whole text as one piece. With max_count n the
// list holds at most the first n pieces and the rest of the text is dropped.
TextList SplitText(std::string_view text, std::string_view separator = ",",
                   std::optional<int> max_count = std::nullopt);

// The text without leading and trailing spaces; only spaces gives "".
Text TrimSpaces(std::string_view text);
// The text with every space removed (tabs and line breaks stay).
Text RemoveSpaces(std::string_view text);

// The bytes strictly between the first `start_marker` (searched from `start`)
// and the first `end_marker` at or after its end; "" when either is missing
// or empty.
// "#引号" in a marker stands for a double quote.
Text TextBetween(std::string_view text, std::string_view start_marker, std::string_view end_marker,
                 int start = 0, bool ignore_case = false);
// Every byte before the first occurrence of `marker` (taken literally); ""
// when it is missing or empty.
Text TextBefore(std::string_view text, std::string_view marker, int start = 0,
                bool ignore_case = false);

// -1, 0 or 1 by unsigned byte comparison; a prefix is the smaller.
int TextCompare(std::string_view a, std::string_view b);

// The texts one after the other.
template <typename... Parts>
Text ConcatText(const Parts&... parts) {
  Text out;
  out.reserve((std::string_view(parts).size() + ... + 0));
  (out.append(std::string_view(parts)), ...);
  return out;
}

// n ASCII spaces; empty when n <= 0.
Text SpaceText(int n);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_TEXT_H_

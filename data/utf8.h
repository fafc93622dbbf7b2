// The one rule for well-formed UTF-8 (RFC 3629): no overlong form, no
// surrogate (U+D800..U+DFFF), nothing above U+10FFFF, no cut-off sequence.
// Pure functions; any thread may call.
#ifndef ARTICLECHECK_DATA_UTF8_H_
#define ARTICLECHECK_DATA_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace articlecheck {

// The length (1..4) of the well-formed sequence that begins at `p` (p < end),
// with its code point in *code; 0 when the bytes at p begin none. Inline: the
// charset codec calls it once per character.
inline int DecodeUtf8(const unsigned char* p, const unsigned char* end, std::uint32_t* code) {
  auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  const unsigned char c = p[0];
  const std::ptrdiff_t left = end - p;
  if (c < 0x80) {
    *code = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) {
    if (left < 2 || !cont(p[1])) return 0;
    *code = (c & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(p[1]) || !cont(p[2])) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (c == 0xED && p[1] > 0x9F) return 0;  // surrogate
    *code = (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3])) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (c == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
    *code = (c & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    return 4;
  }
  return 0;
}

// Writes the UTF-8 form of `code` (at most U+10FFFF) at o; returns the end.
inline char* AppendUtf8(std::uint32_t code, char* o) {
  if (code < 0x80) {
    *o++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *o++ = static_cast<char>(0xC0 | code >> 6);
    *o++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *o++ = static_cast<char>(0xE0 | code >> 12);
    *o++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *o++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | code >> 18);
    *o++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    *o++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *o++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return o;
}

// The 0-based offset of the first byte at which `bytes` stops being
// well-formed (the start of the bad or cut-off sequence); nullopt when all of
// it is well-formed.
std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes);

// The UTF-16 form of `utf8`: each byte that begins no well-formed sequence
// becomes one U+FFFD and decoding goes on with the next byte; characters
// above U+FFFF become surrogate pairs. "" for "".
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 text given as bytes, two per code unit, little-endian or (with
// `big_endian`) big-endian, as UTF-8 in *utf8. nullopt when all of it is
// well-formed; else the 0-based byte offset of the first code unit that is a
// surrogate without its pair, or of a last byte that has no partner (*utf8
// then holds what came before).
std::optional<std::size_t> Utf16BytesToUtf8(std::string_view bytes, bool big_endian,
                                            std::string* utf8);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_UTF8_H_

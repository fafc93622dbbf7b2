#include "data/charset_codec.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "data/gbk_table.h"
#include "data/utf8.h"

namespace articlecheck {
namespace {

// Copies the ASCII run at p, eight bytes at a time while it lasts; returns
// where it stopped.
inline const unsigned char* CopyAscii(const unsigned char* p, const unsigned char* end, char** o) {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ull) break;
    std::memcpy(*o, p, 8);
    p += 8;
    *o += 8;
  }
  while (p < end && *p < 0x80) *(*o)++ = static_cast<char>(*p++);
  return p;
}

std::string Utf8ToGbkOrThrowBadAlloc(std::string_view utf8) {
  const GbkTables& table = GetGbkTables();
  // Every UTF-8 sequence becomes at most as many GBK bytes.
  std::string out(utf8.size(), '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  const std::uint16_t* gbk = table.form;
  while (p < end) {
    if (*p < 0x80) {
      p = CopyAscii(p, end, &o);
      continue;
    }
    std::uint32_t code = 0;
    int length = DecodeUtf8(p, end, &code);
    if (length == 0) {  // one "?" per byte that begins no valid sequence
      *o++ = '?';
      ++p;
      continue;
    }
    p += length;
    // iconv drops the invisible tag characters (U+E0000..U+E007F) that
    // the target lacks instead of writing "?" for them; so does this path.
    if ((code >> 7) == (0xE0000 >> 7)) continue;
    std::uint16_t form = code < 0x10000 ? gbk[code] : 0;
    if (form == 0) {
      *o++ = '?';
    } else if (form < 0x100) {
      *o++ = static_cast<char>(form);
    } else {
      *o++ = static_cast<char>(form >> 8);
      *o++ = static_cast<char>(form & 0xFF);
    }
  }
  out.resize(o - out.data());
  return out;
}

std::string GbkToUtf8OrThrowBadAlloc(std::string_view gbk) {
  const GbkTables& table = GetGbkTables();
  // A one-byte character may need up to three UTF-8 bytes (0x80, the euro).
  std::string out(gbk.size() * 3, '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
  const auto* end = p + gbk.size();
  while (p < end) {
    if (*p < 0x80) {
      p = CopyAscii(p, end, &o);
      continue;
    }
    std::uint32_t meaning = table.single[*p];
    if (meaning == kGbkLead) {
      std::uint16_t code = end - p >= 2 ? table.pair[p[0] << 8 | p[1]] : 0;
      if (code != 0) {
        o = AppendUtf8(code, o);
        p += 2;
        continue;
      }
      meaning = kGbkInvalid;  // the lead byte alone becomes "?"; its follower is read anew
    }
    o = meaning == kGbkInvalid ? AppendUtf8('?', o) : AppendUtf8(meaning, o);
    ++p;
  }
  out.resize(o - out.data());
  return out;
}

std::string Gb18030ToGbkOrThrowBadAlloc(std::string_view bytes) {
  const GbkTables& table = GetGbkTables();
  // Nothing grows: a pair stays two bytes, four become one "?".
  std::string out(bytes.size(), '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  auto is_digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
  auto is_lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
  while (p < end) {
    if (*p < 0x80) {
      p = CopyAscii(p, end, &o);
      continue;
    }
    const std::uint32_t meaning = table.single[*p];
    if (meaning == kGbkLead) {
      if (end - p >= 2 && table.pair[p[0] << 8 | p[1]] != 0) {
        *o++ = static_cast<char>(p[0]);
        *o++ = static_cast<char>(p[1]);
        p += 2;
        continue;
      }
      if (end - p >= 4 && is_digit(p[1]) && is_lead(p[2]) && is_digit(p[3])) {
        *o++ = '?';
        p += 4;
        continue;
      }
    }
    // A byte of its own (the euro sign 0x80), or one that begins nothing:
    // its follower is read anew.
    *o++ = meaning == kGbkLead || meaning == kGbkInvalid ? '?' : static_cast<char>(*p);
    ++p;
  }
  out.resize(o - out.data());
  return out;
}

}  // namespace

// Failures come back as empty text, out-of-memory included: nothing here
// throws to the caller. Only std::bad_alloc is caught: anything else, a
// stopping thread's unwinding among it, passes through.
std::string Utf8ToGbk(std::string_view utf8) {
  try {
    return Utf8ToGbkOrThrowBadAlloc(utf8);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::string GbkToUtf8(std::string_view gbk) {
  try {
    return GbkToUtf8OrThrowBadAlloc(gbk);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::string Gb18030ToGbk(std::string_view bytes) {
  try {
    return Gb18030ToGbkOrThrowBadAlloc(bytes);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

Text TextToUtf8(std::string_view text) { return GbkToUtf8(text.substr(0, text.find('\0'))); }

}  // namespace articlecheck

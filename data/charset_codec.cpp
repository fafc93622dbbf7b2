#include "data/charset_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ascii.h"
#include "data/utf8.h"

namespace articlecheck {
namespace {

// Every conversion goes through UTF-32 in the middle: decoding errors (bytes
// of the source) and encoding errors (characters the target lacks) are then
// told apart, and each gets its own "?".
constexpr char kWideCharset[] = "UTF-32LE";
constexpr char kWideSubstitute[4] = {'?', 0, 0, 0};
constexpr std::size_t kWideUnit = 4;
// Room for one substitute in any target form.
constexpr std::size_t kSubstituteRoom = 32;

// One descriptor per conversion call: iconv keeps shift state in it, so it
// must never be shared between threads.
class Descriptor {
 public:
  Descriptor(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Descriptor() {
    if (ok()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

std::string IconvName(std::string_view name) {
  if (EqualsIgnoringAsciiCase(name, "GBK")) return kGbkCharset;
  return std::string(name);
}

// Runs `input` through `cd`, appending to *out. When the descriptor stops at
// input it cannot take (an invalid or unconvertible sequence, or an incomplete
// one at the end), `substitute(cd, buffer)` writes the replacement into a
// buffer of kSubstituteRoom bytes and returns its length, and `skip` input bytes are stepped
// over; the conversion then goes on. `expansion` is a first guess of output
// bytes per input byte. The output buffer only ever grows (geometrically),
// so input full of faults still converts in linear time.
template <typename Substitute>
void RunIconv(iconv_t cd, std::string_view input, std::size_t skip, std::size_t expansion,
              std::string* out, Substitute substitute) {
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  std::size_t used = out->size();
  auto ensure_room = [&](std::size_t want) {
    if (out->size() - used < want) out->resize(used + std::max(want, out->size()));
  };
  while (in_left > 0) {
    ensure_room(in_left * expansion + 16);
    char* dst = out->data() + used;
    std::size_t room = out->size() - used;
    std::size_t result = iconv(cd, &in, &in_left, &dst, &room);
    used = dst - out->data();
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      ensure_room(out->size() + 64);
      continue;
    }
    // EILSEQ or EINVAL; in points at the start of the offending sequence.
    char replacement[kSubstituteRoom];
    std::size_t length = substitute(cd, replacement);
    ensure_room(length);
    std::memcpy(out->data() + used, replacement, length);
    used += length;
    std::size_t n = std::min(skip, in_left);
    in += n;
    in_left -= n;
  }
  // Stateful targets close with a shift sequence.
  for (;;) {
    ensure_room(64);
    char* dst = out->data() + used;
    std::size_t room = out->size() - used;
    std::size_t result = iconv(cd, nullptr, nullptr, &dst, &room);
    used = dst - out->data();
    if (result != static_cast<std::size_t>(-1) || errno != E2BIG) break;
    ensure_room(out->size() + 64);
  }
  out->resize(used);
}

// Source bytes to UTF-32; every byte that does not begin a valid sequence
// becomes one U+003F.
std::string DecodeToWide(iconv_t cd, std::string_view input) {
  std::string wide;
  RunIconv(cd, input, 1, kWideUnit, &wide, [](iconv_t, char* buffer) {
    std::memcpy(buffer, kWideSubstitute, kWideUnit);
    return kWideUnit;
  });
  return wide;
}

// UTF-32 to the target; every character the target lacks becomes "?" in the
// target's own form.
std::string EncodeFromWide(iconv_t cd, std::string_view wide) {
  std::string out;
  RunIconv(cd, wide, kWideUnit, 1, &out, [](iconv_t cd, char* buffer) -> std::size_t {
    char* in = const_cast<char*>(kWideSubstitute);
    std::size_t in_left = kWideUnit;
    char* dst = buffer;
    std::size_t room = kSubstituteRoom;
    if (iconv(cd, &in, &in_left, &dst, &room) == static_cast<std::size_t>(-1)) return 0;
    return dst - buffer;
  });
  return out;
}

// Converts one UTF-32 character with `cd`; false when the target lacks it.
bool ConvertOne(iconv_t cd, std::uint32_t code, char* out, std::size_t* out_length,
                std::size_t out_room) {
  char in_bytes[4] = {char(code & 0xFF), char((code >> 8) & 0xFF), char((code >> 16) & 0xFF),
                      char(code >> 24)};
  char* in = in_bytes;
  std::size_t in_left = sizeof in_bytes;
  char* dst = out;
  std::size_t room = out_room;
  bool ok = iconv(cd, &in, &in_left, &dst, &room) != static_cast<std::size_t>(-1);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  *out_length = dst - out;
  return ok && in_left == 0;
}

// The fast UTF-8 -> GBK path: each BMP code unit's GBK form, read once from
// iconv's own CP936 tables so both paths map every character identically.
// An entry below 0x100 is a one-byte form (the euro sign is 0x80), an entry
// from 0x8100 up a lead and a trail byte, and 0 means GBK lacks the character.
struct EncodeTable {
  std::vector<std::uint16_t> gbk;  // empty when iconv could not build it
};

EncodeTable BuildEncodeTable() {
  EncodeTable table;
  Descriptor cd(kGbkCharset, kWideCharset);
  if (!cd.ok()) return table;
  std::vector<std::uint16_t> gbk(0x10000, 0);
  for (std::uint32_t code = 0; code < 0x10000; ++code) {
    if (code >= 0xD800 && code < 0xE000) continue;
    char out[8];
    std::size_t length = 0;
    if (!ConvertOne(cd.get(), code, out, &length, sizeof out)) continue;
    auto b0 = static_cast<unsigned char>(out[0]);
    if (length == 1) {
      gbk[code] = b0;
    } else if (length == 2 && b0 >= 0x81) {
      gbk[code] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(out[1]));
    } else {
      return table;  // a form this table cannot hold: keep to the iconv path
    }
  }
  // The fast path copies ASCII bytes as they are.
  for (std::uint32_t code = 1; code < 0x80; ++code) {
    if (gbk[code] != code) return table;
  }
  table.gbk = std::move(gbk);
  return table;
}

const EncodeTable& GetEncodeTable() {
  static const EncodeTable table = BuildEncodeTable();
  return table;
}

// The fast GBK -> UTF-8 path, read from iconv the same way. `single` holds
// each byte's meaning on its own: a character, kLead (the first byte of a
// pair) or kInvalid; `pair` holds the character of each lead/trail pair, 0
// when the pair is not valid (its lead byte then becomes "?" on its own).
constexpr std::uint32_t kLead = 0xFFFFFFFF;
constexpr std::uint32_t kInvalid = 0xFFFFFFFE;

struct DecodeTable {
  std::vector<std::uint32_t> single;  // 256 entries; empty when unavailable
  std::vector<std::uint16_t> pair;    // 65536 entries, index lead << 8 | trail
};

bool DecodeOne(iconv_t cd, const char* bytes, std::size_t length, std::uint32_t* code, int* error) {
  char* in = const_cast<char*>(bytes);
  std::size_t in_left = length;
  unsigned char out[16];
  char* dst = reinterpret_cast<char*>(out);
  std::size_t room = sizeof out;
  std::size_t result = iconv(cd, &in, &in_left, &dst, &room);
  *error = result == static_cast<std::size_t>(-1) ? errno : 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::size_t produced = dst - reinterpret_cast<char*>(out);
  if (*error != 0 || in_left != 0 || produced != kWideUnit) return false;
  *code = out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
  return true;
}

DecodeTable BuildDecodeTable() {
  DecodeTable table;
  Descriptor cd(kWideCharset, kGbkCharset);
  if (!cd.ok()) return table;
  std::vector<std::uint32_t> single(256, kInvalid);
  std::vector<std::uint16_t> pair(0x10000, 0);
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    std::uint32_t code = 0;
    int error = 0;
    if (DecodeOne(cd.get(), &byte, 1, &code, &error)) {
      single[b] = code;
    } else if (error == EINVAL) {
      single[b] = kLead;
    } else if (error != EILSEQ) {
      return table;
    }
  }
  for (int b = 0; b < 0x80; ++b) {
    if (single[b] != static_cast<std::uint32_t>(b)) return table;  // ASCII is copied as is
  }
  for (int lead = 0; lead < 256; ++lead) {
    if (single[lead] != kLead) continue;
    for (int trail = 0; trail < 256; ++trail) {
      char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      std::uint32_t code = 0;
      int error = 0;
      if (!DecodeOne(cd.get(), bytes, 2, &code, &error)) continue;
      // A pair that decodes to something other than one BMP character
      // cannot be held here; leave the whole job to iconv.
      if (code == 0 || code > 0xFFFF) return table;
      pair[lead << 8 | trail] = static_cast<std::uint16_t>(code);
    }
  }
  table.single = std::move(single);
  table.pair = std::move(pair);
  return table;
}

const DecodeTable& GetDecodeTable() {
  static const DecodeTable table = BuildDecodeTable();
  return table;
}

char* AppendUtf8(std::uint32_t code, char* o) {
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

std::string RecodeOrThrowBadAlloc(std::string_view input, std::string_view from,
                                  std::string_view to, bool* ok) {
  Descriptor decoder(kWideCharset, IconvName(from));
  Descriptor encoder(IconvName(to), kWideCharset);
  if (ok != nullptr) *ok = decoder.ok() && encoder.ok();
  if (!decoder.ok() || !encoder.ok()) return {};
  return EncodeFromWide(encoder.get(), DecodeToWide(decoder.get(), input));
}

std::string Utf8ToGbkOrThrowBadAlloc(std::string_view utf8) {
  const EncodeTable& table = GetEncodeTable();
  if (table.gbk.empty()) return RecodeOrThrowBadAlloc(utf8, "UTF-8", kGbkCharset, nullptr);
  // Every UTF-8 sequence becomes at most as many GBK bytes.
  std::string out(utf8.size(), '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  const std::uint16_t* gbk = table.gbk.data();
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
  const DecodeTable& table = GetDecodeTable();
  if (table.single.empty()) return RecodeOrThrowBadAlloc(gbk, kGbkCharset, "UTF-8", nullptr);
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
    if (meaning == kLead) {
      std::uint16_t code = end - p >= 2 ? table.pair[p[0] << 8 | p[1]] : 0;
      if (code != 0) {
        o = AppendUtf8(code, o);
        p += 2;
        continue;
      }
      meaning = kInvalid;  // the lead byte alone becomes "?"; its follower is read anew
    }
    o = meaning == kInvalid ? AppendUtf8('?', o) : AppendUtf8(meaning, o);
    ++p;
  }
  out.resize(o - out.data());
  return out;
}

}  // namespace

// Failures come back as empty text, out-of-memory included: nothing here
// throws to the caller. Only std::bad_alloc is caught: anything else, a
// stopping thread's unwinding among it, passes through.
std::string Recode(std::string_view input, std::string_view from, std::string_view to, bool* ok) {
  try {
    return RecodeOrThrowBadAlloc(input, from, to, ok);
  } catch (const std::bad_alloc&) {
    if (ok != nullptr) *ok = false;
    return {};
  }
}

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

Text TextToUtf8(std::string_view text) { return GbkToUtf8(text.substr(0, text.find('\0'))); }

}  // namespace articlecheck

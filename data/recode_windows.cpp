/*
 * Converts text between two charsets on Windows by decoding the whole input into a u32string of
 * code points and then encoding that into the target. Lookup turns a name into a Charset: UTF-8,
 * GBK (through the tables of data/gbk_table.h), the three UTF-16 forms and Latin-1 are coded here,
 * and any other name resolves to a system code page. Bad input decodes to "?", and Encode replaces
 * what the target lacks, so Recode reports failure only for an unknown name or a lack of memory.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "data/charset_codec.h"
#include "data/gbk_table.h"
#include "data/utf8.h"

namespace articlecheck {
namespace {

// The forms this converter reads and writes itself; every other charset goes
// through the system's code page of that name.
enum class Form { kUtf8, kGbk, kUtf16Le, kUtf16Be, kUtf16, kLatin1, kCodePage };

struct Charset {
  Form form;
  UINT code_page = 0;
};

std::string Lower(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

// Five digits at most keep n below 100000, far from overflowing UINT; whether the number is a real
// code page is left to IsValidCodePage in Lookup.
bool ParseNumber(std::string_view digits, UINT* value) {
  if (digits.empty() || digits.size() > 5) return false;
  UINT n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<UINT>(c - '0');
  }
  *value = n;
  return true;
}

bool Lookup(std::string_view raw, Charset* charset) {
  const std::string name = Lower(raw);
  if (name == "utf-8" || name == "utf8") return *charset = {Form::kUtf8}, true;
  if (name == "gbk" || name == "cp936" || name == "gb2312" || name == "windows-936" ||
      name == "ms936" || name == "euc-cn")
    return *charset = {Form::kGbk}, true;
  if (name == "utf-16le") return *charset = {Form::kUtf16Le}, true;
  if (name == "utf-16be") return *charset = {Form::kUtf16Be}, true;
  if (name == "utf-16") return *charset = {Form::kUtf16}, true;
  if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "l1")
    return *charset = {Form::kLatin1}, true;
  static constexpr struct {
    const char* name;
    UINT code_page;
  } kNamed[] = {{"big5", 950},     {"big5-hkscs", 950}, {"gb18030", 54936}, {"shift_jis", 932},
                {"sjis", 932},     {"euc-jp", 20932},   {"euc-kr", 949},    {"koi8-r", 20866},
                {"koi8-u", 21866}, {"us-ascii", 20127}, {"ascii", 20127},   {"tis-620", 874}};
  UINT code_page = 0;
  for (const auto& named : kNamed) {
    if (name == named.name) code_page = named.code_page;
  }
  // A prefix is tried only while no code page has been found, and a failed ParseNumber leaves
  // code_page at 0. "cp1252" and "windows-1252" give 1252 as written, while "iso-8859-15" gives
  // 28590 + 15 = 28605; "iso-8859-1" itself was matched as Latin-1 above.
  for (std::string_view prefix : {"windows-", "cp", "ibm", "iso-8859-"}) {
    if (code_page == 0 && name.starts_with(prefix) &&
        ParseNumber(std::string_view(name).substr(prefix.size()), &code_page) &&
        prefix == "iso-8859-") {
      code_page += 28590;
    }
  }
  // A name that resolves to CP_UTF8, such as "cp65001", is refused here, as is a number the system
  // has no code page for; either one makes Lookup fail.
  if (code_page == 0 || code_page == CP_UTF8 || !IsValidCodePage(code_page)) return false;
  *charset = {Form::kCodePage, code_page};
  return true;
}

// The decoders of the forms read here; each appends the code points of
// `input` to *out, a byte that begins no valid sequence as one U+003F.
void DecodeUtf8Text(std::string_view input, std::u32string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  const auto* end = p + input.size();
  while (p < end) {
    std::uint32_t code = '?';
    // A length of 0 marks a byte that begins no valid sequence: one "?" is written and just that
    // byte is skipped, so the next byte is tried afresh.
    int length = DecodeUtf8(p, end, &code);
    *out += length == 0 ? U'?' : static_cast<char32_t>(code);
    p += length == 0 ? 1 : length;
  }
}

void DecodeGbk(std::string_view input, std::u32string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  const auto* end = p + input.size();
  const GbkTables& table = GetGbkTables();
  while (p < end) {
    std::uint32_t meaning = table.single[*p];
    if (meaning == kGbkLead) {
      // A lead byte indexes the pair table together with the byte after it (lead 0xB0 and trail
      // 0xA1 give index 0xB0A1). A 0 there, or a lead that is the last byte, yields "?" for the
      // lead alone, and the following byte is then decoded by itself.
      std::uint16_t code = end - p >= 2 ? table.pair[p[0] << 8 | p[1]] : 0;
      if (code != 0) {
        *out += static_cast<char32_t>(code);
        p += 2;
        continue;
      }
      meaning = kGbkInvalid;
    }
    *out += meaning == kGbkInvalid ? U'?' : static_cast<char32_t>(meaning);
    ++p;
  }
}

void DecodeLatin1(std::string_view input, std::u32string* out) {
  for (unsigned char c : input) *out += static_cast<char32_t>(c);
}

// `form` is one of the UTF-16 forms; kUtf16 follows a byte order mark and
// is big-endian without one.
void DecodeUtf16(std::string_view input, Form form, std::u32string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  const auto* end = p + input.size();
  // Only kUtf16 consumes a byte order mark; for kUtf16Le and kUtf16Be a leading mark is decoded as
  // a unit like any other.
  bool big = form != Form::kUtf16Le;
  if (form == Form::kUtf16 && end - p >= 2) {
    if (p[0] == 0xFF && p[1] == 0xFE)
      big = false, p += 2;
    else if (p[0] == 0xFE && p[1] == 0xFF)
      p += 2;
  }
  auto unit = [&](const unsigned char* q) -> std::uint32_t {
    return big ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]);
  };
  while (end - p >= 2) {
    std::uint32_t u = unit(p);
    if (u >= 0xD800 && u < 0xDC00 && end - p >= 4) {
      std::uint32_t low = unit(p + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        *out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        p += 4;
        continue;
      }
    }
    *out += u >= 0xD800 && u < 0xE000 ? U'?' : static_cast<char32_t>(u);
    p += 2;
  }
  if (p < end) *out += U'?';  // half a unit at the end
}

void DecodeCodePage(std::string_view input, UINT code_page, std::u32string* out) {
  if (input.empty()) return;
  // The first call only counts the UTF-16 units needed; when it fails (n of 0), wide stays empty
  // and the input adds nothing to out.
  int n =
      MultiByteToWideChar(code_page, 0, input.data(), static_cast<int>(input.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) {
    MultiByteToWideChar(code_page, 0, input.data(), static_cast<int>(input.size()), wide.data(), n);
  }
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t u = wide[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] < 0xE000) {
      *out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (wide[++i] - 0xDC00));
    } else if (u == 0xFFFD || (u >= 0xD800 && u < 0xE000)) {
      *out += U'?';  // the system's mark of an invalid sequence
    } else {
      *out += static_cast<char32_t>(u);
    }
  }
}

// Every conversion goes through code points; a byte that begins no valid
// sequence becomes one U+003F.
std::u32string Decode(std::string_view input, const Charset& charset) {
  std::u32string out;
  out.reserve(input.size());
  switch (charset.form) {
    case Form::kUtf8:
      DecodeUtf8Text(input, &out);
      break;
    case Form::kGbk:
      DecodeGbk(input, &out);
      break;
    case Form::kLatin1:
      DecodeLatin1(input, &out);
      break;
    case Form::kUtf16Le:
    case Form::kUtf16Be:
    case Form::kUtf16:
      DecodeUtf16(input, charset.form, &out);
      break;
    case Form::kCodePage:
      DecodeCodePage(input, charset.code_page, &out);
      break;
  }
  return out;
}

void AppendUnit(std::uint32_t unit, bool big, std::string* out) {
  char bytes[2] = {static_cast<char>(big ? unit >> 8 : unit & 0xFF),
                   static_cast<char>(big ? unit & 0xFF : unit >> 8)};
  out->append(bytes, 2);
}

// Appends the form of `code` in the target; false when the target lacks it.
bool EncodeOne(char32_t code, const Charset& charset, std::string* out) {
  switch (charset.form) {
    case Form::kUtf8: {
      char buffer[4];
      out->append(buffer, AppendUtf8(code, buffer) - buffer);
      return true;
    }
    case Form::kGbk: {
      // A form of 0 means GBK has no form for the code, except for U+0000, whose form is the byte
      // 0. Forms below 0x100 are one byte; the others are written lead byte first (0xB0A1 as B0
      // A1).
      std::uint16_t form = code < 0x10000 ? GetGbkTables().form[code] : 0;
      if (form == 0 && code != 0) return false;
      if (form < 0x100) {
        *out += static_cast<char>(form);
      } else {
        *out += static_cast<char>(form >> 8);
        *out += static_cast<char>(form & 0xFF);
      }
      return true;
    }
    case Form::kLatin1:
      if (code > 0xFF) return false;
      *out += static_cast<char>(code);
      return true;
    case Form::kUtf16Le:
    case Form::kUtf16Be:
    case Form::kUtf16: {
      const bool big = charset.form != Form::kUtf16Le;
      // Code points from 0x10000 up are split into a surrogate pair (0x1F600 gives 0xD83D 0xDE00);
      // the UTF-16 forms never report a missing character.
      if (code >= 0x10000) {
        AppendUnit(0xD800 + ((code - 0x10000) >> 10), big, out);
        AppendUnit(0xDC00 + ((code - 0x10000) & 0x3FF), big, out);
      } else {
        AppendUnit(code, big, out);
      }
      return true;
    }
    case Form::kCodePage: {
      wchar_t wide[2];
      int units = 1;
      if (code >= 0x10000) {
        wide[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
        wide[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        units = 2;
      } else {
        wide[0] = static_cast<wchar_t>(code);
      }
      // Without WC_NO_BEST_FIT_CHARS the system writes look-alikes (a
      // plain "a" for "ª") instead of admitting the character is missing.
      const bool strict = charset.code_page < 50000;
      BOOL used_default = FALSE;
      char buffer[16];
      int n = WideCharToMultiByte(charset.code_page, strict ? WC_NO_BEST_FIT_CHARS : 0, wide, units,
                                  buffer, sizeof buffer, nullptr, strict ? &used_default : nullptr);
      // A set used_default means the system put its default character in place of the missing one.
      if (n <= 0 || used_default) return false;
      out->append(buffer, static_cast<std::size_t>(n));
      return true;
    }
  }
  return false;
}

std::string Encode(const std::u32string& codes, const Charset& charset) {
  std::string out;
  out.reserve(codes.size());
  // A plain "utf-16" target gets a big-endian byte order mark first, matching the big-endian units
  // EncodeOne writes for kUtf16.
  if (charset.form == Form::kUtf16) AppendUnit(0xFEFF, true, &out);
  for (char32_t code : codes) {
    if (EncodeOne(code, charset, &out)) continue;
    // Invisible tag characters the target lacks leave no trace; anything
    // else becomes "?" in the target's own form.
    if ((code >> 7) == (0xE0000 >> 7)) continue;
    // When the target lacks "?" too, this call appends nothing and the character leaves no trace.
    EncodeOne(U'?', charset, &out);
  }
  return out;
}

}  // namespace

// Failures come back as empty text, out-of-memory included: nothing here
// throws to the caller. Only std::bad_alloc is caught: anything else, a
// stopping thread's unwinding among it, passes through.
std::string Recode(std::string_view input, std::string_view from, std::string_view to, bool* ok) {
  try {
    Charset source, target;
    // The && stops at an unknown source, so the target is then not looked up; ok is written before
    // any decoding.
    const bool known = Lookup(from, &source) && Lookup(to, &target);
    if (ok != nullptr) *ok = known;
    if (!known) return {};
    // The whole input is decoded before encoding starts, so the code points of all of it are held
    // at once.
    return Encode(Decode(input, source), target);
  } catch (const std::bad_alloc&) {
    if (ok != nullptr) *ok = false;
    return {};
  }
}

}  // namespace articlecheck

#include "web/article_title.h"

#include <string.h>

#include <cstdint>
#include <string>

#include "data/char_starts.h"
#include "data/charset_codec.h"

namespace articlecheck {
namespace {

constexpr char32_t kReplacement = U'?';

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned char c) {
  return IsAsciiDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
int HexValue(unsigned char c) { return IsAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Compares `word` (lower case ASCII) with the bytes at `at`, ASCII case folded.
bool WordAt(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[at + i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    if (c != static_cast<unsigned char>(word[i])) return false;
  }
  return true;
}

// The first "<" + name (any case) at a character start at or after `from`
// whose name ends there (followed by white space, "/", ">" or the end);
// npos when there is none. `starts` must not have been asked about offsets
// past `from`.
size_t FindTag(std::string_view page, size_t from, std::string_view name, CharStartCursor& starts) {
  while (from < page.size()) {
    const void* hit = memchr(page.data() + from, '<', page.size() - from);
    if (hit == nullptr) return std::string_view::npos;
    size_t at = static_cast<const char*>(hit) - page.data();
    from = at + 1;
    if (!starts.IsStart(at) || !WordAt(page, at + 1, name)) continue;
    size_t after = at + 1 + name.size();
    if (after == page.size()) return at;
    unsigned char c = static_cast<unsigned char>(page[after]);
    if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      return at;
    }
  }
  return std::string_view::npos;
}

// The first ">" at a character start at or after `from`; npos when none.
size_t FindTagEnd(std::string_view page, size_t from, CharStartCursor& starts) {
  while (from < page.size()) {
    const void* hit = memchr(page.data() + from, '>', page.size() - from);
    if (hit == nullptr) return std::string_view::npos;
    size_t at = static_cast<const char*>(hit) - page.data();
    if (starts.IsStart(at)) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

bool IsSpaceCodePoint(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

struct NamedReference {
  std::string_view name;
  char32_t code_point;
};

// Enough for the titles of ordinary pages; other names stay as written.
constexpr NamedReference kNamedReferences[] = {
    {"amp", U'&'},      {"lt", U'<'},      {"gt", U'>'},      {"quot", U'"'},
    {"apos", U'\''},    {"nbsp", 0xA0},    {"ensp", 0x2002},  {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026},
    {"middot", 0x00B7}, {"laquo", 0x00AB}, {"raquo", 0x00BB}, {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"copy", 0x00A9},
    {"reg", 0x00AE},    {"times", 0x00D7}, {"yen", 0x00A5},
};

// Reads a character reference at `at` (which holds "&"). Returns the bytes
// it takes and sets *code_point, or 0 when the bytes there are no reference.
size_t ReadReference(std::string_view text, size_t at, char32_t* code_point) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t digits_begin = i;
    uint32_t value = 0;
    bool too_large = false;
    while (i < text.size() && (hex ? IsHexDigit(static_cast<unsigned char>(text[i]))
                                   : IsAsciiDigit(static_cast<unsigned char>(text[i])))) {
      value = value * (hex ? 16 : 10) + HexValue(static_cast<unsigned char>(text[i]));
      if (value > 0x10FFFF) too_large = true, value = 0x110000;
      ++i;
    }
    if (i == digits_begin) return 0;
    if (i < text.size() && text[i] == ';') ++i;
    if (too_large || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
      *code_point = kReplacement;
    } else {
      *code_point = value;
    }
    return i - at;
  }
  size_t end = i;
  while (end < text.size() && end - i < 8 && IsAsciiLetter(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  if (end == i || end >= text.size() || text[end] != ';') return 0;
  std::string_view name = text.substr(i, end - i);
  for (const NamedReference& reference : kNamedReferences) {
    if (reference.name == name) {
      *code_point = reference.code_point;
      return end + 1 - at;
    }
  }
  return 0;
}

bool IsWellFormedPair(unsigned char lead, unsigned char trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Collects the title's characters: white space folded, at most
// kMaxTitleChars characters.
class TitleBuilder {
 public:
  bool full() const { return chars_ >= kMaxTitleChars; }

  void Space() { space_pending_ = !out_.empty(); }

  // One character of 1 or 2 bytes in GBK.
  void Char(std::string_view bytes) {
    if (full()) return;
    if (space_pending_) {
      // A space is kept only with a character after it.
      if (chars_ + 2 > kMaxTitleChars) {
        chars_ = kMaxTitleChars;
        return;
      }
      out_ += ' ';
      space_pending_ = false;
      ++chars_;
    }
    out_ += bytes;
    ++chars_;
  }

  void CodePoint(char32_t c) {
    if (IsSpaceCodePoint(c)) return Space();
    if (c < 0x80) return Char(std::string(1, static_cast<char>(c)));
    std::string utf8;
    if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    std::string gbk = Utf8ToGbk(utf8);
    // Code page 936 writes a few characters (the euro sign) as one byte of
    // 0x80 or above, which a Text would read as the start of a pair.
    bool pair = gbk.size() == 2 && IsWellFormedPair(static_cast<unsigned char>(gbk[0]),
                                                    static_cast<unsigned char>(gbk[1]));
    bool ascii = gbk.size() == 1 && static_cast<unsigned char>(gbk[0]) >= 0x20 &&
                 static_cast<unsigned char>(gbk[0]) < 0x7F;
    Char(pair || ascii ? std::string_view(gbk) : std::string_view("?"));
  }

  Text Take() { return std::move(out_); }

 private:
  Text out_;
  int chars_ = 0;
  bool space_pending_ = false;
};

}  // namespace

Text ExtractTitle(std::string_view page) {
  CharStartCursor starts(page);
  const size_t open = FindTag(page, 0, "title", starts);
  if (open == std::string_view::npos) return "";
  const size_t open_end = FindTagEnd(page, open + 6, starts);
  if (open_end == std::string_view::npos) return "";
  const size_t close = FindTag(page, open_end + 1, "/title", starts);
  if (close == std::string_view::npos) return "";
  const std::string_view content = page.substr(open_end + 1, close - open_end - 1);

  // The content begins and ends at character starts of the page, so walking
  // it on its own sees the same characters.
  TitleBuilder title;
  size_t at = 0;
  while (at < content.size() && !title.full()) {
    const unsigned char c = static_cast<unsigned char>(content[at]);
    if (c == '<' && at + 1 < content.size()) {
      const unsigned char next = static_cast<unsigned char>(content[at + 1]);
      if (IsAsciiLetter(next) || next == '/' || next == '!' || next == '?') {
        CharStartCursor tag_starts(content, at);
        size_t end = FindTagEnd(content, at + 1, tag_starts);
        at = end == std::string_view::npos ? content.size() : end + 1;
        continue;
      }
    }
    if (c == '&') {
      char32_t code_point = 0;
      if (size_t taken = ReadReference(content, at, &code_point)) {
        title.CodePoint(code_point);
        at += taken;
        continue;
      }
    }
    const size_t width = CharWidthAt(content, at);
    if (width == 2) {
      const unsigned char trail = static_cast<unsigned char>(content[at + 1]);
      if (c == 0xA1 && trail == 0xA1) {
        title.Space();  // the full-width space
      } else {
        title.Char(IsWellFormedPair(c, trail) ? content.substr(at, 2) : std::string_view("?"));
      }
    } else if (c >= 0x80) {
      title.Char("?");  // a lead byte with nothing after it
    } else if (c <= 0x20 || c == 0x7F) {
      title.Space();
    } else {
      title.Char(content.substr(at, 1));
    }
    at += width;
  }
  return title.Take();
}

}  // namespace articlecheck

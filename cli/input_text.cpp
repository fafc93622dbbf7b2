/*
 * Turns an article's bytes into the program's GBK Text in two steps. ReadInput gathers the raw
 * bytes of a file or of standard input, up to kMaxInputBytes. DecodeInput then settles the
 * encoding, from a byte order mark or else the requested one, validates the bytes, refuses zero
 * bytes and converts. Every offset in its messages counts from the start of the original bytes, so
 * the length of a dropped mark is added back.
 */
#include "cli/input_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/console.h"
#include "data/charset_codec.h"
#include "data/translation.h"
#include "data/utf8.h"

namespace articlecheck {

std::optional<std::size_t> FindInvalidGbk(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    // Byte 0x00 counts as valid here, so zero bytes are left for DecodeInput to report separately.
    if (c <= 0x80) {
      ++i;
      continue;
    }
    // A lead byte in the last position has no trail: "A\x81" gives 1.
    if (c == 0xFF || i + 1 >= n) return i;
    unsigned char trail = p[i + 1];
    // Only these trail values are refused, so 0x80 passes as a trail; "\x81\x7F" gives the offset
    // of 0x81, not of 0x7F.
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return i;
    i += 2;
  }
  return std::nullopt;
}

bool ReadInput(const std::string& path, std::string* bytes, std::string* error) {
  const bool from_stdin = path == "-";
  const std::string name = from_stdin ? _("standard input") : path;
  // Standard input is borrowed, never opened here, and so is not closed at the end.
  std::FILE* file = from_stdin ? stdin : OpenForReading(path);
  if (file == nullptr) {
    *error = Format(_("%s: cannot open: %s"), name.c_str(), std::strerror(errno));
    return false;
  }
  bytes->clear();
  char buffer[65536];
  bool ok = true;
  for (;;) {
    std::size_t got = std::fread(buffer, 1, sizeof(buffer), file);
    // A zero-byte read ends the loop; ferror tells a read failure apart from a plain end of input.
    if (got == 0) {
      if (std::ferror(file)) {
        *error = Format(_("%s: cannot read: %s"), name.c_str(), std::strerror(errno));
        ok = false;
      }
      break;
    }
    // The cap is tested before appending, so a file of exactly kMaxInputBytes passes, while one
    // byte more fails and leaves the bytes read so far in *bytes.
    if (bytes->size() + got > kMaxInputBytes) {
      *error = Format(_("%s: larger than %zu MiB; an article is expected"), name.c_str(),
                      kMaxInputBytes >> 20);
      ok = false;
      break;
    }
    bytes->append(buffer, got);
    // The end of input ends the reading at once: on a terminal, a second
    // read would wait for the end-of-input key a second time.
    if (got < sizeof(buffer) && std::feof(file)) break;
  }
  if (!from_stdin) std::fclose(file);
  return ok;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// UTF-16 text after its byte-order mark (`skipped` bytes) as GBK.
bool DecodeUtf16(std::string_view bytes, bool big_endian, std::size_t skipped,
                 const std::string& name, Text* gbk, std::string* error) {
  // A zero code unit is looked for first, where its offset is still known.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    // Pairs are taken at even offsets only, so with the 2-byte mark skipped, a zero unit at offset
    // 4 is reported at 6.
    if (bytes[at] == '\0' && bytes[at + 1] == '\0') {
      *error = Format(_("%s: holds a zero character at byte offset %zu; is it a text file?"),
                      name.c_str(), at + skipped);
      return false;
    }
  }
  std::string utf8;
  // Invalid UTF-16 is reported at its offset plus the mark's length; valid text reaches GBK
  // through UTF-8.
  if (std::optional<std::size_t> bad = Utf16BytesToUtf8(bytes, big_endian, &utf8)) {
    *error = Format(big_endian ? _("%s: not valid UTF-16 (big-endian, as its byte order mark "
                                   "says) at byte offset %zu")
                               : _("%s: not valid UTF-16 (little-endian, as its byte order mark "
                                   "says) at byte offset %zu"),
                    name.c_str(), *bad + skipped);
    return false;
  }
  *gbk = Utf8ToGbk(utf8);
  return true;
}

}  // namespace

bool DecodeInput(std::string_view bytes, InputEncoding encoding, const std::string& name, Text* gbk,
                 std::string* error) {
  // A byte order mark names the encoding the text was saved in, whatever
  // --encoding says: no GBK text begins with one in practice, and UTF-16
  // ("Unicode" to Windows' Notepad) has no other sign.
  if (bytes.substr(0, 2) == kUtf16LeMark || bytes.substr(0, 2) == kUtf16BeMark) {
    // The UTF-16 marks are tested before the UTF-8 one and bypass the UTF-8 path entirely,
    // including its zero-byte check, which DecodeUtf16 does per code unit instead.
    return DecodeUtf16(bytes.substr(2), bytes.substr(0, 2) == kUtf16BeMark, 2, name, gbk, error);
  }
  std::size_t skipped = 0;
  bool utf8 = encoding == InputEncoding::kUtf8;
  // The UTF-8 mark overrides --encoding gbk as well.
  if (bytes.substr(0, 3) == kUtf8Mark) {
    bytes.remove_prefix(3);
    skipped = 3;
    utf8 = true;
  }
  // Validation comes before the zero-byte search, so text holding both reports the invalid byte.
  std::optional<std::size_t> bad = utf8 ? FindInvalidUtf8(bytes) : FindInvalidGbk(bytes);
  if (bad) {
    const unsigned bad_byte = static_cast<unsigned char>(bytes[*bad]);
    *error = utf8 ? Format(_("%s: not valid UTF-8 at byte offset %zu (byte 0x%02X); for GBK text "
                             "use --encoding gbk"),
                           name.c_str(), *bad + skipped, bad_byte)
                  : Format(_("%s: not valid GBK at byte offset %zu (byte 0x%02X)"), name.c_str(),
                           *bad + skipped, bad_byte);
    return false;
  }
  // The offset of the first zero byte is reported, shifted by 3 when a UTF-8 mark was dropped.
  std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) {
    *error = Format(_("%s: holds a zero byte at byte offset %zu; is it a text file?"), name.c_str(),
                    zero + skipped);
    return false;
  }
  *gbk = utf8 ? Utf8ToGbk(bytes) : Text(bytes);
  return true;
}

}  // namespace articlecheck

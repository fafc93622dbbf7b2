/*
 * Converts between UTF-8 and the Windows API's UTF-16 wide strings with the program's own UTF-8
 * routines. One direction copies the units that Utf8ToUtf16 gives; the other joins surrogate pairs
 * itself and encodes each code point through AppendUtf8.
 */
#include "data/wide_text_windows.h"

#include <cstdint>

#include "data/utf8.h"

namespace articlecheck {
namespace {

static_assert(sizeof(wchar_t) == 2, "the Windows API's wide strings are UTF-16");

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string WideToUtf8(std::wstring_view wide) {
  std::string utf8;
  // One unit needs at most three bytes, and a pair of two units needs four.
  utf8.reserve(wide.size() * 3);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t code = static_cast<std::uint16_t>(wide[i]);
    if (IsHighSurrogate(code) && i + 1 < wide.size() &&
        IsLowSurrogate(static_cast<std::uint16_t>(wide[i + 1]))) {
      // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i consumes the
      // low unit.
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint16_t>(wide[++i]) - 0xDC00);
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = kReplacement;
    }
    char buffer[4];
    utf8.append(buffer, AppendUtf8(code, buffer));
  }
  return utf8;
}

}  // namespace articlecheck

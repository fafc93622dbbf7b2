/*
 * Converts UTF-16 text to UTF-8 and applies the UTF-8 web address rule. A valid surrogate pair
 * becomes one code point, and a lone surrogate becomes U+FFFD.
 */
#include "app/shared/web_address.h"

#include <cstdint>
#include <string>

#include "data/utf8.h"
#include "web/web_address.h"

namespace articlecheck {

bool IsWebAddress(std::u16string_view address) {
  std::string utf8;
  // One UTF-16 unit never gives more than 3 UTF-8 bytes, and a pair of units gives 4, so this
  // reserve covers every input.
  utf8.reserve(address.size() * 3);
  char buffer[4];
  for (std::size_t i = 0; i < address.size(); ++i) {
    std::uint32_t code = address[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < address.size() && address[i + 1] >= 0xDC00 &&
        address[i + 1] <= 0xDFFF) {
      // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (address[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    utf8.append(buffer, AppendUtf8(code, buffer));
  }
  return IsWebAddress(std::string_view(utf8));
}

}  // namespace articlecheck

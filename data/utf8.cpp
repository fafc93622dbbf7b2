#include "data/utf8.h"

namespace articlecheck {

std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes) {
  const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = begin + bytes.size();
  for (const unsigned char* p = begin; p < end;) {
    std::uint32_t code = 0;
    int length = DecodeUtf8(p, end, &code);
    if (length == 0) return static_cast<std::size_t>(p - begin);
    p += length;
  }
  return std::nullopt;
}

}  // namespace articlecheck

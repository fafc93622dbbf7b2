/*
 * Digests several parts as one by putting each part's length before it as 8 little-endian bytes: a
 * 5-byte part gets 05 followed by seven zeros.
 */
#include "storage/text_digest.h"

#include <cstdint>
#include <string>

namespace articlecheck {

TextDigest DigestOfParts(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    std::uint64_t size = part.size();
    for (int i = 0; i < 8; ++i) joined += static_cast<char>(size >> (8 * i) & 0xFF);
    joined += part;
  }
  return DigestOf(joined);
}

}  // namespace articlecheck

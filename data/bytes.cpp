/*
 * Converts between byte buffers and Text, and slices buffers by 1-based position with every bound
 * clamped, so out-of-range arguments give a shorter or empty result.
 */
#include "data/bytes.h"

#include <algorithm>
#include <cstdint>

namespace articlecheck {

Bytes TextToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Text BytesToText(const Bytes& bytes) {
  return BytesToText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The text stops at the first NUL; without one, find gives npos and all bytes are kept.
Text BytesToText(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

int BytesLength(const Bytes& bytes) { return static_cast<int>(bytes.size()); }

Bytes BytesMid(const Bytes& bytes, int position, int n) {
  const int64_t length = static_cast<int64_t>(bytes.size());
  // For 5 bytes, position 4 and n 10: offset 3, count clamped to 2, giving the last two bytes.
  int64_t offset = std::clamp<int64_t>(static_cast<int64_t>(position) - 1, 0, length);
  int64_t count = std::clamp<int64_t>(n, 0, length - offset);
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

bool BytesEqual(const Bytes& a, const Bytes& b) { return a == b; }

Bytes ZeroBytes(int n) {
  if (n <= 0) return {};
  return Bytes(static_cast<size_t>(n), 0);
}

}  // namespace articlecheck

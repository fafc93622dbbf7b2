// Byte buffers. Unlike a Text, Bytes may hold zero bytes; absent and empty are
// the same.
#ifndef ARTICLECHECK_DATA_BYTES_H_
#define ARTICLECHECK_DATA_BYTES_H_

#include <string_view>
#include <vector>

#include "data/text.h"

namespace articlecheck {

using Bytes = std::vector<unsigned char>;

// The bytes of the text (no terminator).
Bytes TextToBytes(std::string_view text);
// The bytes up to the first zero byte (all when there is none), as a Text.
Text BytesToText(const Bytes& bytes);
Text BytesToText(std::string_view bytes);
// Length in bytes.
int BytesLength(const Bytes& bytes);
// The run at offset position-1 (clamped into 0..length) of n bytes (clamped
// to what is left); empty when the run is empty.
Bytes BytesMid(const Bytes& bytes, int position, int n);
// Same length and same bytes; two empty buffers are equal.
bool BytesEqual(const Bytes& a, const Bytes& b);
// n zero bytes; empty when n <= 0.
Bytes ZeroBytes(int n);

// The buffers one after the other.
template <typename... Parts>
Bytes ConcatBytes(const Parts&... parts) {
  Bytes out;
  out.reserve((parts.size() + ... + 0));
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_BYTES_H_

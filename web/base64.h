// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#ifndef ARTICLECHECK_WEB_BASE64_H_
#define ARTICLECHECK_WEB_BASE64_H_

#include "data/bytes.h"
#include "data/text.h"

namespace articlecheck {

// Four characters for every started group of three bytes; "" for no bytes.
Text Base64Encode(const Bytes& bytes);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_BASE64_H_

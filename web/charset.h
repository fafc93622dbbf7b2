// Charset conversion of byte buffers.
#ifndef ARTICLECHECK_WEB_CHARSET_H_
#define ARTICLECHECK_WEB_CHARSET_H_

#include <optional>
#include <string_view>

#include "data/bytes.h"
#include "data/text.h"

namespace articlecheck {

// Re-encodes `data` from `source_charset` (default "UTF-8") to
// `target_charset` (default "GBK"); an empty name means the default. The text
// passes through GBK on its way, so a character GBK cannot hold becomes "?"
// whatever the two names are; an invalid source byte becomes "?" too and the
// rest converts (see data/charset_codec.h for how many "?" a fault gives).
// A UTF-8 source loses a leading byte-order mark; no mark is ever written.
// With `skip_bytes` the result leaves out that many leading bytes (empty when
// it reaches the end; 0 or less skips nothing). An unknown charset name gives
// empty bytes. Safe to call from any number of threads at once.
Bytes ConvertCharset(const Bytes& data, std::string_view source_charset = {},
                     std::string_view target_charset = {},
                     std::optional<int> skip_bytes = std::nullopt);

// How every response body becomes Text: UTF-8 converted to GBK, cut at the
// first zero byte.
Text ResponseText(const Bytes& body);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_CHARSET_H_

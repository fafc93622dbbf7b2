// Reading the article to check and turning it into the program's GBK Text.
#ifndef ARTICLECHECK_CLI_INPUT_TEXT_H_
#define ARTICLECHECK_CLI_INPUT_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "data/text.h"

namespace articlecheck {

// Inputs larger than this are refused; articles are a few tens of kilobytes.
inline constexpr std::size_t kMaxInputBytes = 16u << 20;

// The 0-based offset of the first byte at which `bytes` stops being valid
// GBK (code page 936), nullopt when all of it is valid: bytes below 0x80 and
// the single byte 0x80 (the euro sign) stand alone; 0x81..0xFE must be
// followed by a trail byte 0x40..0xFE other than 0x7F; 0xFF is never valid.
// UTF-8 input is checked by FindInvalidUtf8 (data/utf8.h).
std::optional<std::size_t> FindInvalidGbk(std::string_view bytes);

// Reads the whole of `path` ("-" is standard input). False with *error
// ("<name>: <reason>") when it cannot be read or is larger than
// kMaxInputBytes.
bool ReadInput(const std::string& path, std::string* bytes, std::string* error);

// Checks `bytes` and gives the GBK text to check. A leading byte order mark
// decides the encoding whatever `encoding` says, and is dropped: EF BB BF
// UTF-8, FF FE UTF-16 little-endian, FE FF UTF-16 big-endian; without one the
// text is in `encoding`. False with *error naming the byte offset for input
// that is not valid in its encoding or holds a zero byte (or, in UTF-16, a
// zero character); characters that GBK cannot hold become "?". `name` is used
// in messages.
bool DecodeInput(std::string_view bytes, InputEncoding encoding, const std::string& name, Text* gbk,
                 std::string* error);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_INPUT_TEXT_H_

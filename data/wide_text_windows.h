// Crossing between the program's UTF-8 strings (arguments, file names,
// messages) and the wide strings (UTF-16) of the Windows API. Only in the
// Windows build, where wchar_t is one UTF-16 code unit. The rules are the
// program's own (data/utf8.h), so the result is the same on every Windows
// version and under wine. Pure functions; any thread may call.
#ifndef ARTICLECHECK_DATA_WIDE_TEXT_WINDOWS_H_
#define ARTICLECHECK_DATA_WIDE_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

namespace articlecheck {

// The UTF-16 form of `utf8`. Each byte that begins no well-formed sequence
// (a stray continuation byte, a cut-off or overlong sequence, an encoded
// surrogate, a byte above F4) becomes one U+FFFD, and decoding goes on with
// the next byte; characters above U+FFFF become surrogate pairs. "" for "";
// a NUL byte stays a NUL unit.
std::wstring Utf8ToWide(std::string_view utf8);

// The UTF-8 form of `wide`: a surrogate pair becomes its one character, a
// surrogate without its partner (which Windows file names may hold) becomes
// U+FFFD. "" for "".
std::string WideToUtf8(std::wstring_view wide);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_WIDE_TEXT_WINDOWS_H_

// Which addresses the program hands on to be opened, copied or linked: the
// windows' list (open, copy) and the report's links follow this one rule.
// The addresses come from the network; any other text could open a local
// file or start a program, and a blank in one could make the desktop read
// it as something else than one address (a command line, say).
#ifndef ARTICLECHECK_WEB_WEB_ADDRESS_H_
#define ARTICLECHECK_WEB_WEB_ADDRESS_H_

#include <string_view>

namespace articlecheck {

// True when `address` (UTF-8) is a web address that may be opened, copied or
// linked:
//   - it starts with "http://" or "https://", in any letter case;
//   - a host follows: something comes after "//", and it does not begin
//     with "/", "?" or "#" ("https:///etc/passwd" names none);
//   - it holds no space or control character: no byte up to 0x20, no DEL,
//     no C1 control (U+0080 to U+009F), no ideographic space (U+3000), no
//     line or paragraph separator (U+2028, U+2029).
// "" is refused. Nothing else about the address is examined. Any thread.
bool IsWebAddress(std::string_view address);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_WEB_ADDRESS_H_

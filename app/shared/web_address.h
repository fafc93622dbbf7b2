// Which texts the window hands to the desktop to open.
#ifndef ARTICLECHECK_APP_SHARED_WEB_ADDRESS_H_
#define ARTICLECHECK_APP_SHARED_WEB_ADDRESS_H_

#include <string_view>

namespace articlecheck {

// True when `address` is a web address worth opening in a browser: it starts
// with "http://" or "https://" (lower case, as the list holds them), names a
// host, and holds no space or control character. The list holds addresses
// that came from the network; any other text could open a local file or
// start a program, and the empty text opens nothing.
bool IsWebAddress(std::u16string_view address);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_WEB_ADDRESS_H_

// Which texts the window hands to the desktop to open or copies as an
// address: the rule of web/web_address.h, for the UTF-16 text of a window.
#ifndef ARTICLECHECK_APP_SHARED_WEB_ADDRESS_H_
#define ARTICLECHECK_APP_SHARED_WEB_ADDRESS_H_

#include <string_view>

namespace articlecheck {

// IsWebAddress (web/web_address.h) of `address` in UTF-16. A surrogate
// without its pair counts as an ordinary character.
bool IsWebAddress(std::u16string_view address);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_WEB_ADDRESS_H_

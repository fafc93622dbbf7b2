#include "app/shared/web_address.h"

namespace articlecheck {

bool IsWebAddress(std::u16string_view address) {
  std::u16string_view rest;
  if (address.starts_with(u"http://")) {
    rest = address.substr(7);
  } else if (address.starts_with(u"https://")) {
    rest = address.substr(8);
  } else {
    return false;
  }
  // A host must follow the scheme: "https:///x" or "https://?" names none.
  if (rest.empty() || rest.front() == u'/' || rest.front() == u'?' || rest.front() == u'#') {
    return false;
  }
  for (const char16_t c : rest) {
    // A space or control character would let the desktop read the text as
    // something else than one address (a command line, say).
    if (c <= u' ' || c == 0x7F || c == 0x3000 || c == 0x2028 || c == 0x2029) return false;
  }
  return true;
}

}  // namespace articlecheck

#include "web/web_address.h"

#include <cstddef>

#include "data/ascii.h"

namespace articlecheck {
namespace {

// True, with *rest the part after it, when `address` begins with `scheme`
// in any letter case.
bool StripScheme(std::string_view address, std::string_view scheme, std::string_view* rest) {
  if (!EqualsIgnoringAsciiCase(address.substr(0, scheme.size()), scheme)) return false;
  *rest = address.substr(scheme.size());
  return true;
}

// True when a blank or control character begins `text`. Only the forms the
// header lists are looked for; bytes that are no part of one pass.
bool BlankAt(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(0) == ' ' || IsControlByte(byte(0))) return true;
  if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return true;
  if (text.size() < 3 || byte(1) != 0x80) return false;
  return (byte(0) == 0xE3 && byte(2) == 0x80) ||                     // U+3000
         (byte(0) == 0xE2 && (byte(2) == 0xA8 || byte(2) == 0xA9));  // U+2028, U+2029
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (!StripScheme(address, "http://", &rest) && !StripScheme(address, "https://", &rest)) {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return false;
  }
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (BlankAt(address.substr(i))) return false;
  }
  return true;
}

}  // namespace articlecheck

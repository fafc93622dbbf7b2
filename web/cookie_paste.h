// Reading a cookie list out of what a user pastes: the list itself, a
// "Cookie:" header line (or a block of request headers holding one), or a
// whole "copy as cURL" command of a browser's developer tools, in the POSIX
// shell form or the Windows command prompt form.
//
// Only the cookie pairs are kept; everything else the paste holds (the
// address, the other headers, options) is dropped. The pasted text may be
// anything: any length, any bytes, unbalanced quotes. Nothing of it is
// logged or echoed.
#ifndef ARTICLECHECK_WEB_COOKIE_PASTE_H_
#define ARTICLECHECK_WEB_COOKIE_PASTE_H_

#include <string>
#include <string_view>

namespace articlecheck {

enum class PastedCookieForm {
  kEmpty,         // nothing but white space
  kCookieList,    // name=value pairs as they stand
  kCookieHeader,  // one or more "Cookie:" header lines
  kCurlCommand,   // a curl command line
};

struct PastedCookies {
  PastedCookieForm form = PastedCookieForm::kEmpty;
  // The pairs found, in order, joined by "; "; "" when none was found.
  std::string cookie_list;
  // Number of pairs in cookie_list.
  int pairs = 0;
  // Pieces that looked like cookie pairs but were not (no '=', an empty or
  // invalid name, a byte a cookie value cannot hold); they are left out.
  int dropped = 0;
};

// A pair is kept when its name is an HTTP token and its value is made of
// the bytes a cookie value may hold (printable ASCII without space, '"', ',',
// ';' and '\'), optionally in double quotes. In a curl command the cookies
// come from "-H"/"--header" values that are "Cookie:" headers and from
// "-b"/"--cookie" values holding '=' (a value without one names a cookie
// file, which is ignored). Header names compare without regard to case.
PastedCookies ReadPastedCookies(std::string_view pasted);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_COOKIE_PASTE_H_

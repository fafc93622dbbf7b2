/*
 * Prepares page addresses for requests: RequestAddress converts an address with non-ASCII bytes to
 * UTF-8 and writes each byte of 0x80 or above as upper-case %XX, and ParsesAsWebAddress asks
 * libcurl's URL parser whether it accepts the address with an http or https scheme. The two share
 * no state.
 */
#include "web/request_address.h"

#include <curl/curl.h>

#include <memory>
#include <new>
#include <string>

#include "data/charset_codec.h"
#include "web/curl_handle.h"

namespace articlecheck {
namespace {

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

Text RequestAddress(std::string_view address) {
  address = address.substr(0, address.find('\0'));
  if (IsAscii(address)) return Text(address);
  static constexpr char kHex[] = "0123456789ABCDEF";
  try {
    const Text utf8 = TextToUtf8(address);
    Text out;
    // Each UTF-8 byte grows to at most three characters, so this one reservation covers the whole
    // output.
    out.reserve(utf8.size() * 3);
    for (char c : utf8) {
      auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        out.push_back(c);
      } else {
        out.push_back('%');
        // High nibble then low nibble: byte 0xE4 is written "%E4".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
      }
    }
    return out;
  } catch (const std::bad_alloc&) {  // nothing to request, like an unusable address
    return {};
  }
}

bool ParsesAsWebAddress(std::string_view address) {
  if (address.empty() || address.find('\0') != std::string_view::npos) return false;
  CurlUrl url(curl_url());
  if (!url) return false;
  const std::string text(address);
  // The flags libcurl itself parses a request's address with; the scheme
  // is checked below instead of guessed.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return false;
  }
  char* raw_scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &raw_scheme, 0) != CURLUE_OK) return false;
  const CurlText scheme(raw_scheme);
  const std::string_view name(scheme.get());
  return name == "http" || name == "https";
}

}  // namespace articlecheck

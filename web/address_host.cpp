#include "web/address_host.h"

#include <curl/curl.h>

#include <memory>

#include "web/curl_handle.h"

namespace articlecheck {
namespace {

// One part of `url`; "" when it has none.
std::string Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return "";
  const CurlText text(raw);
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

std::string AddressHost(std::string_view address) {
  if (address.empty() || address.find('\0') != std::string_view::npos) return "";
  CurlUrl url(curl_url());
  if (!url) return "";
  const std::string text(address);
  // The parser libcurl reads a proxy address with: a missing scheme is
  // guessed, and any scheme is taken (socks5:// too).
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(),
                   CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return "";
  }
  std::string host = Part(url.get(), CURLUPART_HOST);
  if (host.empty()) return "";
  const std::string port = Part(url.get(), CURLUPART_PORT);
  return port.empty() ? host : host + ":" + port;
}

}  // namespace articlecheck

#include "web/wire_headers.h"

#include "data/ascii.h"
#include "data/bytes.h"
#include "web/base64.h"
#include "web/header_line.h"

namespace articlecheck {
namespace {

// The token characters of RFC 9110; anything else in a name would make a
// header line the server cannot read, or that reads as something else.
bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    bool token =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!token) return false;
  }
  return true;
}

// CR or LF inside a value would start a new header line of the caller's
// making on the wire.
bool IsHeaderValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// libcurl reads "Name:" followed by blanks only as "remove this header", and
// "Name;" as "send this header empty".
std::string CurlEntry(std::string_view name, std::string_view value) {
  if (value.find_first_not_of(" \t") == std::string_view::npos) {
    return std::string(name) + ";";
  }
  return std::string(name) + ": " + std::string(value);
}

bool HasNamed(const std::vector<std::string>& entries, std::string_view name) {
  for (const std::string& entry : entries) {
    if (entry.size() > name.size() && StartsWithIgnoringAsciiCase(entry, name) &&
        (entry[name.size()] == ':' || entry[name.size()] == ';')) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> ServerHeaderList(std::string_view completed_block,
                                          const std::optional<Text>& cookies) {
  std::vector<std::string> entries;
  if (cookies.has_value() && IsHeaderValue(*cookies))
    entries.push_back(CurlEntry("Cookie", *cookies));
  for (const Text& line : SplitText(completed_block, "\r\n")) {
    if (line.empty()) continue;
    Text name = HeaderName(line);
    Text value = HeaderValue(line);
    if (!IsHeaderName(name) || !IsHeaderValue(value)) continue;
    entries.push_back(CurlEntry(name, value));
  }
  for (std::string_view name : {"Accept", "Content-Type", "Expect"}) {
    if (!HasNamed(entries, name)) entries.push_back(std::string(name) + ":");
  }
  return entries;
}

std::vector<std::string> ProxyHeaderList(std::string_view user, std::string_view password,
                                         bool basic_auth) {
  std::vector<std::string> entries;
  if (basic_auth && !user.empty()) {
    entries.push_back("Proxy-Authorization: Basic " +
                      Base64Encode(TextToBytes(ConcatText(user, ":", password))));
  }
  entries.push_back("Proxy-Connection:");
  return entries;
}

}  // namespace articlecheck

#include "web/page_charset.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "data/ascii.h"
#include "data/charset_codec.h"
#include "web/charset.h"

namespace articlecheck {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Where `needle` (lower case) first stands in `text` from `from` on, ASCII
// letters folded; npos when nowhere.
std::size_t FindFolded(std::string_view text, std::string_view needle, std::size_t from = 0) {
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (StartsWithIgnoringAsciiCase(text.substr(at), needle)) return at;
  }
  return std::string_view::npos;
}

bool IsNameByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
         c == '_' || c == '.' || c == ':';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The charset name of the first "charset=" in `text` (spaces around "=",
// and a quote before the name, allowed); nullopt when there is none.
std::optional<std::string_view> CharsetParameter(std::string_view text) {
  for (std::size_t at = FindFolded(text, "charset"); at != std::string_view::npos;
       at = FindFolded(text, "charset", at + 1)) {
    std::size_t p = at + 7;
    while (p < text.size() && IsSpace(text[p])) ++p;
    if (p >= text.size() || text[p] != '=') continue;
    ++p;
    while (p < text.size() && IsSpace(text[p])) ++p;
    if (p < text.size() && (text[p] == '"' || text[p] == '\'')) ++p;
    std::size_t end = p;
    while (end < text.size() && IsNameByte(text[end])) ++end;
    return text.substr(p, end - p);
  }
  return std::nullopt;
}

// Only the GBK family is read otherwise; every other name, known or not,
// reads as UTF-8, what the platform's pages are when they say nothing.
PageCharset CharsetOfName(std::string_view name) {
  for (std::string_view gbk : {"gbk", "gb2312", "gb18030", "x-gbk", "cp936"}) {
    if (EqualsIgnoringAsciiCase(name, gbk)) return PageCharset::kGbk;
  }
  return PageCharset::kUtf8;
}

// The charset parameter of the last Content-Type line of `headers`.
std::optional<std::string_view> HeaderCharset(std::string_view headers) {
  std::optional<std::string_view> value;
  while (!headers.empty()) {
    const std::size_t end = headers.find("\r\n");
    const std::string_view line = headers.substr(0, end);
    headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
    constexpr std::string_view kName = "content-type:";
    if (StartsWithIgnoringAsciiCase(line, kName)) value = line.substr(kName.size());
  }
  if (!value.has_value()) return std::nullopt;
  return CharsetParameter(*value);
}

// The charset of the first <meta> tag that names one in `head`.
std::optional<std::string_view> MetaCharset(std::string_view head) {
  // Each byte is looked at in one tag at most: the next tag is sought after
  // the end of this one.
  for (std::size_t at = FindFolded(head, "<meta"); at != std::string_view::npos;) {
    const std::size_t end = head.find('>', at);
    const std::string_view tag = head.substr(at, end == std::string_view::npos ? end : end - at);
    if (auto name = CharsetParameter(tag)) return name;
    if (end == std::string_view::npos) break;
    at = FindFolded(head, "<meta", end);
  }
  return std::nullopt;
}

}  // namespace

PageCharset DeclaredPageCharset(std::string_view response_headers, const Bytes& body) {
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  if (text.substr(0, kBom.size()) == kBom) return PageCharset::kUtf8;
  if (auto name = HeaderCharset(response_headers)) return CharsetOfName(*name);
  if (auto name = MetaCharset(text.substr(0, kCharsetSniffBytes))) return CharsetOfName(*name);
  return PageCharset::kUtf8;
}

Text PageText(const Bytes& body, std::string_view response_headers) {
  if (DeclaredPageCharset(response_headers, body) == PageCharset::kUtf8) return ResponseText(body);
  try {
    std::string text = Gb18030ToGbk({reinterpret_cast<const char*>(body.data()), body.size()});
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace articlecheck

#include "web/charset.h"

#include <algorithm>
#include <new>

#include "data/ascii.h"
#include "data/charset_codec.h"

namespace articlecheck {
namespace {

bool IsUtf8Name(std::string_view name) {
  return EqualsIgnoringAsciiCase(name, "UTF-8") || EqualsIgnoringAsciiCase(name, "UTF8");
}

bool IsGbkName(std::string_view name) {
  return EqualsIgnoringAsciiCase(name, "GBK") || EqualsIgnoringAsciiCase(name, kGbkCharset);
}

// The conversion itself, as a byte string; false for an unknown name.
bool Convert(std::string_view data, std::string_view source_charset,
             std::string_view target_charset, std::string* out) {
  if (source_charset.empty()) source_charset = "UTF-8";
  if (target_charset.empty()) target_charset = "GBK";
  std::string gbk;
  if (IsUtf8Name(source_charset)) {
    // A byte-order mark announces the charset and is no part of the text;
    // left in, it would become a "?" in front of every such page.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (data.substr(0, kBom.size()) == kBom) data.remove_prefix(kBom.size());
    gbk = Utf8ToGbk(data);
  } else {
    bool ok = false;
    gbk = Recode(data, source_charset, kGbkCharset, &ok);
    if (!ok) return false;
  }
  if (IsGbkName(target_charset)) {
    *out = std::move(gbk);
    return true;
  }
  bool ok = false;
  *out = Recode(gbk, kGbkCharset, target_charset, &ok);
  return ok;
}

std::string_view View(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Bytes ConvertCharset(const Bytes& data, std::string_view source_charset,
                     std::string_view target_charset, std::optional<int> skip_bytes) {
  try {
    std::string converted;
    if (!Convert(View(data), source_charset, target_charset, &converted)) return {};
    std::size_t skip = skip_bytes.value_or(0) > 0 ? static_cast<std::size_t>(*skip_bytes) : 0;
    if (skip >= converted.size()) return {};
    return Bytes(converted.begin() + skip, converted.end());
  } catch (const std::bad_alloc&) {  // the empty result, like every failure
    return {};
  }
}

Text ResponseText(const Bytes& body) {
  try {
    std::string converted;
    Convert(View(body), {}, {}, &converted);
    converted.resize(std::min(converted.size(), converted.find('\0')));
    return converted;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace articlecheck

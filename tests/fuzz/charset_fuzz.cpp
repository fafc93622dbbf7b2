// Converts arbitrary bytes between charsets: nothing crashes, the output is
// well formed in its target charset, the table-driven edge conversions agree
// with the general codec, and skipping bytes only cuts the front of the
// result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/bytes.h"
#include "data/charset_codec.h"
#include "tests/fuzz/encoding_checks.h"
#include "tests/fuzz/fuzz_support.h"
#include "web/charset.h"
#include "web/url_encode.h"

namespace articlecheck::fuzz {
namespace {

enum class Kind { kUtf8, kGbk, kOther, kUnknown };

struct Charset {
  std::string_view name;
  Kind kind;
};

// "" means the default: UTF-8 as a source, GBK as a target.
constexpr Charset kCharsets[] = {
    {"", Kind::kOther},           {"UTF-8", Kind::kUtf8},    {"utf8", Kind::kUtf8},
    {"GBK", Kind::kGbk},          {"cp936", Kind::kGbk},     {"UTF-16LE", Kind::kOther},
    {"ISO-8859-1", Kind::kOther}, {"GB18030", Kind::kOther}, {"no-such-charset", Kind::kUnknown},
};
constexpr size_t kCharsetCount = sizeof kCharsets / sizeof kCharsets[0];

std::string_view View(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void CheckAll(const std::uint8_t* data, size_t size) {
  InputReader in(data, size);
  const Charset& source = kCharsets[in.Byte() % kCharsetCount];
  const Charset& target = kCharsets[in.Byte() % kCharsetCount];
  std::uint8_t skip_byte = in.Byte();
  std::string_view rest = in.Rest();
  Bytes input(rest.begin(), rest.end());

  Bytes converted = ConvertCharset(input, source.name, target.name);
  if (source.kind == Kind::kUnknown || target.kind == Kind::kUnknown) {
    FUZZ_CHECK(converted.empty());
  }
  bool gbk_target = target.kind == Kind::kGbk || target.name.empty();
  if (gbk_target) FUZZ_CHECK(IsStructurallyValidGbk(View(converted)));
  if (target.kind == Kind::kUtf8) FUZZ_CHECK(IsWellFormedUtf8(View(converted)));

  // Skipping leaves out exactly that many leading bytes of the full result.
  int skip = static_cast<int>(skip_byte) - 8;
  Bytes skipped = ConvertCharset(input, source.name, target.name, skip);
  size_t dropped = skip > 0 ? static_cast<size_t>(skip) : 0;
  if (dropped >= converted.size()) {
    FUZZ_CHECK(skipped.empty());
  } else {
    FUZZ_CHECK(View(skipped) == View(converted).substr(dropped));
  }

  // A response body is the default conversion cut at its first zero byte.
  Text page = ResponseText(input);
  Bytes whole_bytes = ConvertCharset(input);
  std::string_view whole = View(whole_bytes);
  FUZZ_CHECK(page == whole.substr(0, whole.find('\0')));

  // The table-driven conversions give exactly what the general codec gives.
  std::string gbk = Utf8ToGbk(rest);
  std::string utf8 = GbkToUtf8(rest);
  FUZZ_CHECK(gbk == Recode(rest, "UTF-8", "GBK"));
  FUZZ_CHECK(utf8 == Recode(rest, "GBK", "UTF-8"));
  FUZZ_CHECK(IsStructurallyValidGbk(gbk));
  FUZZ_CHECK(IsWellFormedUtf8(utf8));
  // What came out of GBK goes back into GBK and out again unchanged.
  FUZZ_CHECK(GbkToUtf8(Utf8ToGbk(utf8)) == utf8);

  FUZZ_CHECK(IsWellFormedUtf8(TextToUtf8(rest)));
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

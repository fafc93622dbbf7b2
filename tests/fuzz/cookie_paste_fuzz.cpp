// Reads a cookie list out of arbitrary pasted text. Nothing crashes, and
// whatever comes out is a cookie list the search request may send as it
// stands: pairs of a token name and cookie-value bytes joined by "; ", as
// many as counted, and reading that list again gives it back unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "web/cookie_paste.h"

namespace articlecheck::fuzz {
namespace {

void CheckAll(const std::uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  PastedCookies read = ReadPastedCookies(input);
  FUZZ_CHECK(read.pairs >= 0 && read.dropped >= 0);
  FUZZ_CHECK(read.cookie_list.empty() == (read.pairs == 0));
  int separators = 0;
  for (size_t i = 0; i < read.cookie_list.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(read.cookie_list[i]);
    FUZZ_CHECK(c >= 0x20 && c < 0x7F);
    if (c == ';') {
      FUZZ_CHECK(i + 1 < read.cookie_list.size() && read.cookie_list[i + 1] == ' ');
      ++separators;
    }
  }
  if (read.pairs > 0) FUZZ_CHECK(separators == read.pairs - 1);

  PastedCookies again = ReadPastedCookies(read.cookie_list);
  FUZZ_CHECK(again.cookie_list == read.cookie_list);
  FUZZ_CHECK(again.dropped == 0);
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

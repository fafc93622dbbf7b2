// Extracts the title of arbitrary bytes and checks what every title must be:
// at most kMaxTitleChars well-formed characters, no zero byte, no control
// character, no space at either end, no two spaces in a row and no
// full-width space. Then the same element in another dress (other case of
// the name, an attribute, text around it) must give the same title.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/text.h"
#include "tests/fuzz/fuzz_support.h"
#include "web/article_title.h"

namespace articlecheck::fuzz {
namespace {

void CheckTitle(std::string_view title) {
  int chars = 0;
  bool last_space = true;  // so that a leading space fails
  for (size_t at = 0; at < title.size();) {
    const auto c = static_cast<unsigned char>(title[at]);
    ++chars;
    if (c >= 0x80) {
      FUZZ_CHECK(at + 1 < title.size());
      const auto trail = static_cast<unsigned char>(title[at + 1]);
      FUZZ_CHECK(c >= 0x81 && c <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F);
      FUZZ_CHECK(!(c == 0xA1 && trail == 0xA1));
      last_space = false;
      at += 2;
      continue;
    }
    FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    if (c == ' ') FUZZ_CHECK(!last_space);
    last_space = c == ' ';
    ++at;
  }
  FUZZ_CHECK(title.empty() || !last_space);
  FUZZ_CHECK(chars <= kMaxTitleChars);
}

void CheckAll(const std::uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const Text title = ExtractTitle(page);
  CheckTitle(title);

  // The input as the content of an element, in two dresses. The element's
  // end is found the same way in both (also when the input holds an end tag
  // of its own, or ends with a lead byte that swallows the "<" of ours), so
  // the titles agree.
  const Text plain = "<html><head><title>" + Text(page) + "</title></head></html>";
  const Text dressed = "\n<TITLE data-x=\"1\">" + Text(page) + "</TITLE >\n";
  FUZZ_CHECK(ExtractTitle(plain) == ExtractTitle(dressed));
  CheckTitle(ExtractTitle(plain));
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

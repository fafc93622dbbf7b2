// Collects response cookies from arbitrary header text and merges arbitrary
// cookie lists. Nothing crashes, and a merged list holds no "=deleted" entry
// and no entry twice. The entries of the merged list are read by the
// program's own character rule: after a list that ends in a lone lead byte
// the "; " that follows belongs to that byte's character and cuts nothing.
//
// Input: the first line is the list of cookies sent; the rest is the header
// text of the response, lines joined by CR LF.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/text.h"
#include "tests/fuzz/fuzz_support.h"
#include "web/cookies.h"

namespace articlecheck::fuzz {
namespace {

bool IsDeleted(std::string_view entry) {
  constexpr std::string_view kDeleted = "=deleted";
  return entry.size() >= kDeleted.size() &&
         entry.substr(entry.size() - kDeleted.size()) == kDeleted;
}

void CheckMerged(std::string_view sent, std::string_view received) {
  Text merged = MergeCookieLists(sent, received);
  TextList entries = SplitText(merged, "; ");
  for (size_t i = 0; i < entries.size(); ++i) {
    FUZZ_CHECK(!IsDeleted(entries[i]));
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(entries[j] != entries[i]);
  }
}

void CheckAll(const std::uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t line_end = input.find('\n');
  std::string_view sent = input.substr(0, line_end);
  std::string_view headers =
      line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);

  Text received = ExtractSetCookies(headers);
  // No "Set-Cookie: " line, no cookie. (A value may hold a CR LF: removing
  // "Set-Cookie:" from a line joins a lone CR to a lone LF.)
  int header_lines = 0;
  for (const Text& line : SplitText(headers, "\r\n")) {
    if (TextBefore(line, ": ") == "Set-Cookie") ++header_lines;
  }
  if (header_lines == 0) FUZZ_CHECK(received.empty());

  CheckMerged(sent, received);
  CheckMerged(sent, headers);
  CheckMerged(headers, sent);
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

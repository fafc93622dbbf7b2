// Folds arbitrary bytes and compares arbitrary sentences with an arbitrary
// page for rewording, checking what holds for any input: every folded unit
// maps back to the bytes it came from, at character starts and in order;
// the comparison gives one result per sentence, a verbatim sentence is one
// the page holds byte for byte, and a reworded one names a passage of the
// page at character starts. The page is the input's rest, repeated a few
// times so that repetition is fuzzed too.
#include <cstdint>
#include <string>
#include <string_view>

#include "check/reworded_match.h"
#include "check/reworded_text.h"
#include "data/text.h"
#include "tests/fuzz/fuzz_support.h"

namespace articlecheck::fuzz {
namespace {

// Whether `at` is a character start of `text` by the character rule.
bool CharStart(std::string_view text, int at) {
  int i = 0;
  while (i < at)
    i += static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < static_cast<int>(text.size()) ? 2
                                                                                              : 1;
  return i == at;
}

void CheckFold(std::string_view text) {
  const FoldedText folded = FoldText(text);
  FUZZ_CHECK(folded.starts.size() == folded.units.size() &&
             folded.ends.size() == folded.units.size());
  int previous_end = 0;
  for (std::size_t i = 0; i < folded.units.size(); ++i) {
    FUZZ_CHECK(folded.units[i] != 0);
    FUZZ_CHECK(folded.starts[i] >= previous_end && folded.starts[i] < folded.ends[i]);
    FUZZ_CHECK(folded.ends[i] - folded.starts[i] <= 2 &&
               folded.ends[i] <= static_cast<int>(text.size()));
    FUZZ_CHECK(CharStart(text, folded.starts[i]));
    previous_end = folded.ends[i];
  }
}

void CheckAll(const std::uint8_t* data, std::size_t size) {
  InputReader in(data, size);
  TextList sentences(in.Byte() % 8);
  for (Text& s : sentences) s = Text(in.Bytes(200));
  const int repeats = 1 + in.Byte() % 16;
  std::string page;
  const std::string_view rest = in.Rest();
  for (int i = 0; i < repeats; ++i) page += rest;
  CheckFold(page);
  for (const Text& s : sentences) CheckFold(s);

  const auto matches = CompareReworded(sentences, page);
  FUZZ_CHECK(matches.size() == sentences.size());
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const SentenceMatch& m = matches[i];
    FUZZ_CHECK(m.share >= 0 && m.share <= 1);
    if (m.hold == SentenceHold::kVerbatim) FUZZ_CHECK(FindText(page, sentences[i]) > 0);
    if (m.hold == SentenceHold::kReworded) {
      FUZZ_CHECK(m.share >= kRewordedShare);
      FUZZ_CHECK(0 <= m.passage_begin && m.passage_begin < m.passage_end &&
                 m.passage_end <= static_cast<int>(page.size()));
      FUZZ_CHECK(CharStart(page, m.passage_begin) && CharStart(page, m.passage_end));
    } else {
      FUZZ_CHECK(m.passage_begin == -1 && m.passage_end == -1);
    }
  }
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

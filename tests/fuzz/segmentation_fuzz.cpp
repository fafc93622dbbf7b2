// Cuts arbitrary bytes into sentences and checks the result against a naive
// model: every sentence is at least kMinSentenceBytes long, holds no
// separator (or split mark) at a character start, and the sentences are the
// long pieces of the marked text, in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/segmentation.h"
#include "data/text.h"
#include "tests/fuzz/fuzz_support.h"

namespace articlecheck::fuzz {
namespace {

// GBK bytes of the separators, in the order they are replaced.
constexpr std::string_view kSeparators[] = {
    ",", "\xA3\xAC", ".", "\xA1\xA3", "\xA3\xBA", "\xA3\xBB", ":", ";", "\xA1\xA2", "\n", "\r",
};

size_t Width(std::string_view text, size_t offset) {
  return static_cast<unsigned char>(text[offset]) >= 0x80 && offset + 1 < text.size() ? 2 : 1;
}

// Every occurrence of `from` at a character start replaced by `to`.
std::string ModelReplace(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text.substr(at, from.size()) == from) {
      out += to;
      at += from.size();
    } else {
      out += text.substr(at, Width(text, at));
      at += Width(text, at);
    }
  }
  return out;
}

std::string ModelNormalise(std::string_view text) {
  std::string marked(text);
  for (std::string_view separator : kSeparators) marked = ModelReplace(marked, separator, "**");
  return marked;
}

// The non-empty pieces between "**" marks found at character starts.
TextList ModelPieces(std::string_view marked) {
  TextList pieces;
  size_t begin = 0;
  size_t at = 0;
  while (at < marked.size()) {
    if (marked.substr(at, 2) == "**") {
      if (at > begin) pieces.emplace_back(marked.substr(begin, at - begin));
      at += 2;
      begin = at;
    } else {
      at += Width(marked, at);
    }
  }
  if (at > begin) pieces.emplace_back(marked.substr(begin));
  return pieces;
}

bool HoldsSeparator(std::string_view sentence) {
  for (size_t at = 0; at < sentence.size(); at += Width(sentence, at)) {
    if (sentence.substr(at, 2) == "**") return true;
    for (std::string_view separator : kSeparators) {
      if (sentence.substr(at, separator.size()) == separator) return true;
    }
  }
  return false;
}

void CheckAll(const std::uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string marked = ModelNormalise(text);
  FUZZ_CHECK(NormaliseSeparators(text) == marked);

  TextList sentences = SegmentText(text);
  size_t search_from = 0;
  for (const Text& sentence : sentences) {
    FUZZ_CHECK(TextLength(sentence) >= kMinSentenceBytes);
    FUZZ_CHECK(!HoldsSeparator(sentence));
    // In order and without overlap in the marked text.
    size_t found = marked.find(sentence, search_from);
    FUZZ_CHECK(found != std::string::npos);
    search_from = found + sentence.size();
  }
  TextList expected;
  for (Text& piece : ModelPieces(marked)) {
    if (piece.size() >= static_cast<size_t>(kMinSentenceBytes)) expected.push_back(piece);
  }
  FUZZ_CHECK(sentences == expected);

  // SplitNonEmpty on the raw text, with a separator and a limit taken from
  // its first bytes: no empty piece, at most the limit, and the count agrees.
  if (size >= 2) {
    std::string_view separator = text.substr(0, data[0] % 3);
    std::optional<int> max_count;
    if ((data[1] & 0x80) != 0) max_count = data[1] % 5;
    TextList pieces{"left over"};
    int kept = SplitNonEmpty(text.substr(2), separator, max_count, &pieces);
    FUZZ_CHECK(kept == static_cast<int>(pieces.size()));
    for (const Text& piece : pieces) FUZZ_CHECK(!piece.empty());
    if (max_count.has_value() && *max_count > 0) FUZZ_CHECK(kept <= *max_count);
  }
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}

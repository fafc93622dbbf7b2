#include "check/segmentation.h"

#include "threads/wait.h"

namespace articlecheck {

namespace {

// GBK bytes, in the order of replacement: ",", "，", ".", "。", "：", "；",
// ":", ";", "、", LF, CR.
constexpr std::string_view kSeparators[] = {
    ",", "\xA3\xAC", ".", "\xA1\xA3", "\xA3\xBA", "\xA3\xBB", ":", ";", "\xA1\xA2", "\n", "\r",
};

}  // namespace

Text NormaliseSeparators(std::string_view text) {
  Text normalised(text);
  for (std::string_view separator : kSeparators) {
    normalised = ReplaceText(normalised, separator, kSplitMark);
  }
  return normalised;
}

int SplitNonEmpty(std::string_view text, std::string_view separator, std::optional<int> max_count,
                  TextList* out) {
  out->clear();
  if (separator.empty()) separator = ",";
  if (max_count.has_value() && *max_count == 0) max_count.reset();
  for (Text& piece : SplitText(text, separator, max_count)) {
    if (!piece.empty()) out->push_back(std::move(piece));
  }
  return static_cast<int>(out->size());
}

namespace {

// False for a piece of spaces, tabs and ideographic spaces (GBK A1 A1)
// alone: the room between two marks, not text that went unsearched.
bool HoldsMoreThanBlanks(std::string_view piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == ' ' || piece[i] == '\t') continue;
    if (piece.compare(i, 2, "\xA1\xA1") == 0) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

}  // namespace

TextList SegmentText(std::string_view text, int* too_short) {
  TextList pieces;
  SplitNonEmpty(NormaliseSeparators(text), kSplitMark, std::nullopt, &pieces);
  TextList sentences;
  if (too_short != nullptr) *too_short = 0;
  for (Text& piece : pieces) {
    if (TextLength(piece) < kMinSentenceBytes) {
      if (too_short != nullptr && HoldsMoreThanBlanks(piece)) ++*too_short;
      continue;
    }
    sentences.push_back(std::move(piece));
    PumpPendingInput();
  }
  return sentences;
}

}  // namespace articlecheck

// Sentence segmentation: cutting a text into the sentences a check searches.
// A sentence is any stretch between two separator marks that is at least
// kMinSentenceBytes long; shorter stretches are dropped and kept ones are
// stored exactly as they stand (no trimming).
#ifndef ARTICLECHECK_CHECK_SEGMENTATION_H_
#define ARTICLECHECK_CHECK_SEGMENTATION_H_

#include <optional>
#include <string_view>

#include "data/text.h"

namespace articlecheck {

// Every separator is first turned into this mark, and the text is cut at the
// mark; a "**" typed in the text therefore cuts it too.
inline constexpr std::string_view kSplitMark = "**";

// Pieces shorter than this many bytes are not sentences.
inline constexpr int kMinSentenceBytes = 28;

// The text with every separator replaced by kSplitMark, separators taken in
// this order: ",", "，", ".", "。", "：", "；", ":", ";", "、", LF, CR (GBK
// bytes). Matches are tried only at character starts, so a separator never
// matches across two characters or inside a two-byte character.
Text NormaliseSeparators(std::string_view text);

// Empties *out and appends, in order, every non-empty piece of SplitText(text,
// separator, max_count); an empty separator means ",", and a max_count of 0 or
// none means no limit. Returns the number of pieces kept.
int SplitNonEmpty(std::string_view text, std::string_view separator, std::optional<int> max_count,
                  TextList* out);

// The sentences of `text` in text order: the non-empty pieces between
// separators that are kMinSentenceBytes or longer. A checkpoint
// (PumpPendingInput) follows every kept sentence, so a stopped kit thread
// leaves with ThreadStopped. When `too_short` is given, it receives the
// number of pieces dropped for their length that hold more than blanks
// (spaces, tabs, ideographic spaces): the text a person wrote that the
// check does not search.
TextList SegmentText(std::string_view text, int* too_short = nullptr);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_SEGMENTATION_H_

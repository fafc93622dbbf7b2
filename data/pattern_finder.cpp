#include "data/pattern_finder.h"

#include <algorithm>

#include "data/ascii.h"
#include "data/char_starts.h"
#include "data/find_bytes.h"

namespace articlecheck {

namespace {

inline unsigned char FoldCase(unsigned char c) { return AsciiLower(c); }

bool HasAsciiLetter(std::string_view s) {
  for (unsigned char c : s) {
    if (FoldCase(c) >= 'a' && FoldCase(c) <= 'z') return true;
  }
  return false;
}

}  // namespace

PatternFinder::PatternFinder(std::string_view pattern, bool ignore_case)
    : pattern_(pattern), fold_(ignore_case && HasAsciiLetter(pattern)) {
  // Folding only matters when the pattern holds a letter; otherwise the exact
  // search gives the same matches and is much faster.
  use_table_ = fold_;
}

size_t PatternFinder::Find(std::string_view text, size_t begin) {
  const size_t p = pattern_.size();
  if (p == 0 || begin >= text.size() || text.size() - begin < p) return kNotFound;
  CharStartCursor starts(text, begin);
  size_t from = begin;
  while (!use_table_) {
    if (text.size() - from < p) return kNotFound;
    // FindBytes sees one window at a time, so a call costs what it scans even
    // where the whole rest of the text would be inspected per call (checked
    // builds do that). Windows overlap by p - 1 bytes so that every match
    // beginning inside a window lies wholly in it.
    const size_t window = std::min(text.size() - from, kWindow + p - 1);
    const char* hit = FindBytes(text.data() + from, window, pattern_.data(), p);
    ++search_calls_;
    size_t advance;
    size_t found = kNotFound;
    if (hit == nullptr) {
      advance = window - (p - 1);
    } else {
      size_t k = static_cast<size_t>(hit - text.data());
      advance = k + 1 - from;
      if (starts.IsStart(k)) found = k;
    }
    search_bytes_ += advance;
    from += advance;
    if (search_calls_ * (p + 256) > 4 * search_bytes_ + 4096) use_table_ = true;
    if (found != kNotFound) return found;
  }
  return FindByTable(text, from, starts);
}

void PatternFinder::BuildTable() {
  folded_.assign(pattern_);
  if (fold_) {
    for (char& c : folded_) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
  }
  failure_.assign(folded_.size(), 0);
  size_t k = 0;
  for (size_t i = 1; i < folded_.size(); ++i) {
    while (k > 0 && folded_[i] != folded_[k]) k = failure_[k - 1];
    if (folded_[i] == folded_[k]) ++k;
    failure_[i] = k;
  }
}

// Knuth-Morris-Pratt over every byte offset, keeping only matches that begin
// at a character start: linear in the text for every input.
size_t PatternFinder::FindByTable(std::string_view text, size_t from, CharStartCursor& starts) {
  if (failure_.empty()) BuildTable();
  const size_t p = folded_.size();
  const unsigned char* pat = reinterpret_cast<const unsigned char*>(folded_.data());
  const unsigned char* data = reinterpret_cast<const unsigned char*>(text.data());
  size_t j = 0;
  for (size_t i = from; i < text.size(); ++i) {
    unsigned char c = fold_ ? FoldCase(data[i]) : data[i];
    while (j > 0 && c != pat[j]) j = failure_[j - 1];
    if (c == pat[j]) ++j;
    if (j == p) {
      size_t k = i + 1 - p;
      if (starts.IsStart(k)) return k;
      j = failure_[j - 1];
    }
  }
  return kNotFound;
}

}  // namespace articlecheck

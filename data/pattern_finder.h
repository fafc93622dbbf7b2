// Search for one pattern at the character starts of GBK texts, the matching
// rule of FindText, ReplaceText and SplitText (see data/text.h).
#ifndef ARTICLECHECK_DATA_PATTERN_FINDER_H_
#define ARTICLECHECK_DATA_PATTERN_FINDER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

class CharStartCursor;

// Finds a fixed pattern, exactly or with ASCII case folded, in linear time in
// the length of the searched text whatever its content. One finder may run
// many searches (with the same or different texts); it is not thread-safe.
class PatternFinder {
 public:
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  // Keeps a view of `pattern`, which must outlive the finder.
  PatternFinder(std::string_view pattern, bool ignore_case);

  // 0-based offset of the first match that begins at a character start of
  // the walk beginning at byte offset `begin` (see data/char_starts.h);
  // kNotFound when there is none, when `begin` is at or past the end, or
  // when the pattern is empty.
  size_t Find(std::string_view text, size_t begin);

 private:
  size_t FindByTable(std::string_view text, size_t from, CharStartCursor& starts);
  void BuildTable();

  // Bytes handed to one FindBytes call, besides the overlap of p - 1.
  static constexpr size_t kWindow = 64 * 1024;

  std::string_view pattern_;
  bool fold_;
  // The pattern with A-Z folded to a-z, and its failure table, built the
  // first time the table search runs.
  std::string folded_;
  std::vector<size_t> failure_;
  bool use_table_ = false;
  // FindBytes calls so far and the bytes they moved the search forward. Every
  // call costs a set-up and a check of the candidate in the size of the
  // pattern, so when candidates rejected at the second byte of two-byte
  // characters, or matches close together (ReplaceText and SplitText run one
  // finder over the whole text), make the calls many and short, the table
  // search takes over for good.
  size_t search_calls_ = 0;
  size_t search_bytes_ = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_PATTERN_FINDER_H_

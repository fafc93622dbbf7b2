#include "check/reworded_match.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "check/reworded_text.h"

namespace articlecheck {
namespace {

std::uint32_t BigramKey(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::uint32_t>(a) << 16 | b;
}

// The page's bigrams by key: bucketed by a multiplicative hash (buckets hold
// positions in page order), each position's key kept to tell apart keys
// that share a bucket.
class PageIndex {
 public:
  explicit PageIndex(const FoldedText& page) {
    const std::size_t count = page.units.size() < 2 ? 0 : page.units.size() - 1;
    keys_.resize(count);
    while ((std::size_t{1} << bits_) < count * 2 && bits_ < 26) ++bits_;
    offsets_.assign((std::size_t{1} << bits_) + 1, 0);
    for (std::size_t p = 0; p < count; ++p) {
      keys_[p] = BigramKey(page.units[p], page.units[p + 1]);
      ++offsets_[Bucket(keys_[p]) + 1];
    }
    for (std::size_t b = 1; b < offsets_.size(); ++b) offsets_[b] += offsets_[b - 1];
    positions_.resize(count);
    std::vector<int> fill(offsets_.begin(), offsets_.end() - 1);
    for (std::size_t p = 0; p < count; ++p)
      positions_[fill[Bucket(keys_[p])]++] = static_cast<int>(p);
  }

  // Appends to *out the positions of `key`, in page order; false (and
  // nothing appended) when the page holds it more than kCommonBigram times.
  bool Positions(std::uint32_t key, std::vector<int>* out) const {
    if (keys_.empty()) return true;
    const std::size_t bucket = Bucket(key);
    const std::size_t before = out->size();
    for (int i = offsets_[bucket]; i < offsets_[bucket + 1]; ++i) {
      const int p = positions_[i];
      if (keys_[p] != key) continue;
      if (out->size() - before == kCommonBigram) {
        out->resize(before);
        return false;
      }
      out->push_back(p);
    }
    return true;
  }

 private:
  std::size_t Bucket(std::uint32_t key) const {
    return static_cast<std::uint32_t>(key * 2654435761u) >> (32 - bits_);
  }

  int bits_ = 4;
  std::vector<std::uint32_t> keys_;
  std::vector<int> offsets_;
  std::vector<int> positions_;
};

struct Stretch {
  int sentence = 0;
  double share = 0;
  int first = 0;  // units of the page, [first, last]
  int last = 0;
};

// The best stretch of the page for one folded sentence; share 0 when the
// sentence has too few informative bigrams.
Stretch BestStretch(const FoldedText& sentence, const PageIndex& index) {
  Stretch best;
  const int units = std::min<int>(static_cast<int>(sentence.units.size()), kMaxSentenceUnits);
  if (units < 2) return best;
  std::vector<std::uint32_t> grams;
  grams.reserve(units);
  for (int i = 0; i + 1 < units; ++i)
    grams.push_back(BigramKey(sentence.units[i], sentence.units[i + 1]));
  std::sort(grams.begin(), grams.end());
  grams.erase(std::unique(grams.begin(), grams.end()), grams.end());

  // hits: (page position, informative bigram number)
  std::vector<std::pair<int, int>> hits;
  std::vector<int> positions;
  int informative = 0;
  for (std::uint32_t key : grams) {
    positions.clear();
    if (!index.Positions(key, &positions)) continue;
    for (int p : positions) hits.emplace_back(p, informative);
    ++informative;
  }
  if (informative < kMinBigrams || hits.empty()) return best;
  std::sort(hits.begin(), hits.end());

  // A sliding window of page positions no wider than `width`, counting the
  // distinct bigrams inside.
  const int width = units * 3 / 2 + 8;
  std::vector<int> inside(informative, 0);
  int distinct = 0, best_distinct = 0;
  std::size_t left = 0;
  for (std::size_t right = 0; right < hits.size(); ++right) {
    if (inside[hits[right].second]++ == 0) ++distinct;
    while (hits[right].first - hits[left].first >= width) {
      if (--inside[hits[left].second] == 0) --distinct;
      ++left;
    }
    // the tightest window among equals, so that a stretch does not reach
    // into its neighbours
    if (distinct > best_distinct ||
        (distinct == best_distinct &&
         hits[right].first - hits[left].first < best.last - 1 - best.first)) {
      best_distinct = distinct;
      best.first = hits[left].first;
      best.last = hits[right].first + 1;
    }
  }
  best.share = static_cast<double>(best_distinct) / informative;
  return best;
}

bool Overlapping(const Stretch& a, const Stretch& b) {
  const int overlap = std::min(a.last, b.last) - std::max(a.first, b.first) + 1;
  const int shorter = std::min(a.last - a.first, b.last - b.first) + 1;
  return overlap * 5 > shorter * 4;
}

}  // namespace

std::vector<SentenceMatch> CompareReworded(const TextList& sentences, std::string_view page) {
  std::vector<SentenceMatch> out(sentences.size());
  const FoldedText folded_page = FoldText(page);
  const PageIndex index(folded_page);

  std::vector<Stretch> candidates;
  for (std::size_t s = 0; s < sentences.size(); ++s) {
    const FoldedText sentence = FoldText(sentences[s]);
    Stretch stretch = BestStretch(sentence, index);
    stretch.sentence = static_cast<int>(s);
    // A byte-for-byte copy folds to a stretch holding every bigram, so the
    // page is searched only for the sentences that could be held verbatim.
    if ((stretch.share >= 1.0 || sentence.units.size() <= kMinBigrams) &&
        FindText(page, sentences[s]) > 0) {
      out[s].hold = SentenceHold::kVerbatim;
      out[s].share = 1.0;
      continue;
    }
    out[s].share = stretch.share;
    if (stretch.share >= kRewordedShare) candidates.push_back(stretch);
  }

  // The strongest claims first: a stretch of the page, or a folded passage
  // repeated elsewhere on it, stands for one sentence only.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Stretch& a, const Stretch& b) { return a.share > b.share; });
  std::vector<Stretch> taken;
  std::unordered_set<std::string_view> passages;
  for (const Stretch& c : candidates) {
    if (std::any_of(taken.begin(), taken.end(),
                    [&](const Stretch& t) { return Overlapping(c, t); }))
      continue;
    const std::string_view passage(
        reinterpret_cast<const char*>(folded_page.units.data() + c.first),
        static_cast<std::size_t>(c.last - c.first + 1) * sizeof(std::uint16_t));
    if (!passages.insert(passage).second) continue;
    taken.push_back(c);
    SentenceMatch& match = out[c.sentence];
    match.hold = SentenceHold::kReworded;
    match.passage_begin = folded_page.starts[c.first];
    match.passage_end = folded_page.ends[c.last];
  }
  return out;
}

}  // namespace articlecheck

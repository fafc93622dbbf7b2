/*
 * Answers simulated searches over a fixed set of pages. The constructor counts every indexed
 * character on all pages once and turns each count into -log2 of its share. InformationBits sums
 * those values over a query, and ReturnChance maps the sum through a logistic curve. Answer keeps
 * each page holding the query whose draw falls below that chance, then adds up to three pages that
 * do not hold it. Every draw comes from DrawFor, keyed by seed, query and page id or a salt, so
 * asking again gives the same list.
 */
#include "tools/sample_service/simulated_search.h"

#include <algorithm>
#include <cmath>

#include "tools/sample_service/code_points.h"
#include "tools/sample_service/simulation_random.h"

namespace articlecheck::sample {
namespace {

constexpr double kMostChance = 0.95;
constexpr double kMiddleBits = 150;
constexpr double kBitsScale = 40;
constexpr int kMostUnrelated = 3;
// Salts that keep the draws of one word apart.
constexpr std::uint64_t kUnrelatedCountSalt = 1ull << 40;
constexpr std::uint64_t kUnrelatedPickSalt = 2ull << 40;

}  // namespace

SimulatedSearch::SimulatedSearch(const Corpus* pages, std::uint64_t seed)
    : pages_(pages), seed_(seed) {
  std::unordered_map<char32_t, std::size_t> counts;
  std::size_t total = 0;
  for (const CorpusArticle& page : pages_->articles()) {
    ForEachCodePoint(page.text, [&](char32_t c) {
      if (!IsIndexedCharacter(c)) return;
      ++counts[c];
      ++total;
    });
  }
  // With no indexed character on any page the total is 0; taking 1 keeps every log finite and
  // non-negative.
  const double all = static_cast<double>(std::max<std::size_t>(total, 1));
  // Example: out of 1024 indexed characters, one seen 4 times carries log2(256) = 8 bits, while an
  // unseen one carries log2(1024) = 10, as if held once.
  for (const auto& [c, count] : counts) bits_[c] = std::log2(all / static_cast<double>(count));
  unseen_bits_ = std::log2(all);
}

double SimulatedSearch::InformationBits(std::string_view word) const {
  double bits = 0;
  ForEachCodePoint(word, [&](char32_t c) {
    if (!IsIndexedCharacter(c)) return;
    auto found = bits_.find(c);
    bits += found == bits_.end() ? unseen_bits_ : found->second;
  });
  return bits;
}

double SimulatedSearch::ReturnChance(std::string_view word) const {
  // Example: 150 bits gives 0.95 / 2 = 0.475, and 230 bits gives 0.95 / (1 + e^-2) ≈ 0.84; the
  // chance never reaches 0.95.
  return kMostChance / (1 + std::exp(-(InformationBits(word) - kMiddleBits) / kBitsScale));
}

std::vector<const CorpusArticle*> SimulatedSearch::Answer(std::string_view word) const {
  std::vector<const CorpusArticle*> list;
  const double chance = ReturnChance(word);
  for (const CorpusArticle* page : pages_->Containing(word)) {
    if (DrawFor(seed_, word, static_cast<std::uint64_t>(page->id)) < chance) list.push_back(page);
  }
  const std::vector<CorpusArticle>& all = pages_->articles();
  const int unrelated =
      static_cast<int>(DrawFor(seed_, word, kUnrelatedCountSalt) * (kMostUnrelated + 1));
  for (int k = 0; k < unrelated && !all.empty(); ++k) {
    const auto pick = static_cast<std::size_t>(
        DrawFor(seed_, word, kUnrelatedPickSalt + static_cast<std::uint64_t>(k)) *
        static_cast<double>(all.size()));
    const CorpusArticle* page = &all[pick];
    // A page holding the word is no unrelated page, and none comes twice.
    if (page->text.find(word) != std::string::npos) continue;
    // A skipped pick is not replaced, so fewer pages than tries may be added.
    if (std::find(list.begin(), list.end(), page) != list.end()) continue;
    list.push_back(page);
  }
  return list;
}

}  // namespace articlecheck::sample

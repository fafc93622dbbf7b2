// The simulated search engine of --simulate: which pages a query brings
// back.
//
// A real engine does not return every page that holds a sentence: short
// sentences of common characters come back less often than long ones with
// rare characters, digits or Latin names. Here a page that holds the query
// (its exact bytes) comes back with the query's return chance
//
//   chance = 0.95 / (1 + exp(-(bits - 150) / 40))
//
// where bits is the information the query carries: the sum, over its
// Chinese characters, ASCII letters and digits, of -log2 of the
// character's share among those characters of all pages (a character no
// page holds counts as held once). Spaces and punctuation carry nothing. A
// sentence of 14 common characters carries about 120 bits (chance ~0.3),
// one of 30 characters about 280 (chance ~0.9).
//
// Whether a given page comes back for a given query is drawn once from
// (seed, query, page id): asking again gives the same list. The list names
// the pages that came back, shortest first, then up to three pages that do
// not hold the query, also fixed per query; the result list's own length
// (--results) cuts what does not fit.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATED_SEARCH_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATED_SEARCH_H_

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/sample_service/corpus.h"

namespace articlecheck::sample {

class SimulatedSearch {
 public:
  // `pages` must outlive the object; it is only read, by any thread.
  SimulatedSearch(const Corpus* pages, std::uint64_t seed);

  // The information of `word` (UTF-8) in bits, as above.
  double InformationBits(std::string_view word) const;
  // The chance that a page holding `word` comes back in its list.
  double ReturnChance(std::string_view word) const;
  // The articles of word's result list, in order.
  std::vector<const CorpusArticle*> Answer(std::string_view word) const;

 private:
  const Corpus* pages_;
  std::uint64_t seed_;
  std::unordered_map<char32_t, double> bits_;  // per indexed character
  double unseen_bits_ = 0;
};

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATED_SEARCH_H_

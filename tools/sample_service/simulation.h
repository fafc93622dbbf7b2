// Everything the sample service's corpus mode (--simulate) serves: the
// simulated corpus, its pages as the article routes read them, the search
// engine over them, and the count of searches answered.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATION_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATION_H_

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample_service/corpus.h"
#include "tools/sample_service/simulated_corpus.h"
#include "tools/sample_service/simulated_search.h"

namespace articlecheck::sample {

class Simulation {
 public:
  // Reads the source (UTF-8 text, see simulated_corpus.h) and builds the
  // corpus; nullptr with the reason in *error when the file cannot be read
  // or holds too little prose.
  static std::unique_ptr<Simulation> Start(const std::string& source_file,
                                           const SimulationOptions& options, std::string* error);

  const SimulatedCorpus& corpus() const { return corpus_; }
  const Corpus& pages() const { return pages_; }
  const SimulatedSearch& search() const { return *search_; }

  // Counts one answered search for `word`. Any thread.
  void CountSearch(std::string_view word);
  // {"searches": N, "by_case": [n0, n1, ...]}: the searches answered since
  // start-up, and how many of them were for a sentence of each case (index
  // 0: words of no case). Any thread.
  std::string CountsJson() const;

 private:
  Simulation() = default;

  SimulatedCorpus corpus_;
  Corpus pages_;
  std::unique_ptr<SimulatedSearch> search_;  // reads pages_
  std::atomic<int> searches_{0};
  std::vector<std::atomic<int>> by_case_;
};

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATION_H_

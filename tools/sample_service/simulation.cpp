/*
 * Builds the simulation in a fixed order: it reads the whole source file, builds the simulated
 * corpus, and wraps its pages in a Corpus. Only then does it create the search engine, which keeps
 * a pointer to pages_, so pages_ must be filled first. Search counts are atomics that any thread
 * bumps and CountsJson reads out.
 */
#include "tools/sample_service/simulation.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace articlecheck::sample {

std::unique_ptr<Simulation> Simulation::Start(const std::string& source_file,
                                              const SimulationOptions& options,
                                              std::string* error) {
  std::ifstream in(source_file, std::ios::binary);
  std::ostringstream source;
  source << in.rdbuf();
  if (!in) {
    *error = "cannot read the simulation's source " + source_file;
    return nullptr;
  }
  std::unique_ptr<Simulation> simulation(new Simulation());
  if (!SimulatedCorpus::Build(source.str(), options, &simulation->corpus_, error)) {
    *error = source_file + ": " + *error;
    return nullptr;
  }
  simulation->pages_ = Corpus::FromArticles(simulation->corpus_.pages());
  simulation->search_ = std::make_unique<SimulatedSearch>(&simulation->pages_, options.seed);
  // One slot for each case number plus slot 0 for words of no case, so CaseOf's result indexes the
  // vector directly.
  simulation->by_case_ = std::vector<std::atomic<int>>(simulation->corpus_.cases().size() + 1);
  return simulation;
}

void Simulation::CountSearch(std::string_view word) {
  ++searches_;
  ++by_case_[corpus_.CaseOf(word)];
}

std::string Simulation::CountsJson() const {
  nlohmann::json by_case = nlohmann::json::array();
  for (const std::atomic<int>& count : by_case_) by_case.push_back(count.load());
  return nlohmann::json{{"searches", searches_.load()}, {"by_case", by_case}}.dump();
}

}  // namespace articlecheck::sample

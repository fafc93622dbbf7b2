// Options of the local HTTPS sample service, read from its command line.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SERVICE_OPTIONS_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SERVICE_OPTIONS_H_

#include <cstdint>
#include <set>
#include <string>

namespace articlecheck::sample {

struct ServiceOptions {
  int port = 0;                  // 0: a free port chosen by the system
  std::string cert_dir;          // where the CA and server certificate are written
  std::string corpus_dir;        // folder of UTF-8 articles (*.txt)
  int latency_ms = 0;            // added before every answer
  int result_count = 10;         // entries in a result list
  int shared_results = 0;        // > 0: every list names the first N articles
  std::set<std::string> faults;  // fault modes switched on, by name
  int verify_after = 0;          // search requests answered before the
                                 // verification faults take effect
  std::string log_file;          // every request is appended here; "" none
  std::string cert_names;        // names of the server certificate; "" the default
  // Corpus mode (simulated_corpus.h, simulated_search.h): the source of
  // Chinese prose ("" off), the seed, the number of cases, and the folder
  // the cases' texts and truth are written to ("" none).
  std::string simulate_source;
  std::uint64_t seed = 1;
  int cases = 10;
  std::string cases_dir;
};

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SERVICE_OPTIONS_H_

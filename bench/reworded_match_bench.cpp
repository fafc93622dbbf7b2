// The reworded comparison of a text's sentences with one downloaded page
// (check/reworded_match.h): 400 sentences against a 200 KB page, half of
// them taken from the page with a character changed, half absent. Target:
// within 5 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/gbk_page.h"
#include "check/reworded_match.h"

namespace articlecheck {
namespace {

void BM_CompareReworded(benchmark::State& state) {
  const Text page = bench::MakePage(static_cast<size_t>(state.range(1)) * 1024, 7);
  std::mt19937 rng(11);
  TextList sentences;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0) {
      sentences.push_back(bench::MakeSentence(40, rng));
      continue;
    }
    // a stretch of the page starting at a character, one character changed
    size_t at = rng() % (page.size() - 200);
    while (static_cast<unsigned char>(page[at]) < 0x80) ++at;
    Text taken = page.substr(at, 60);
    taken[10] = '\xB0', taken[11] = '\xA1';
    sentences.push_back(taken);
  }
  for (auto _ : state) benchmark::DoNotOptimize(CompareReworded(sentences, page));
}
BENCHMARK(BM_CompareReworded)->Args({400, 200})->Args({100, 200})->Unit(benchmark::kMillisecond);

// A hostile page: one passage repeated until 200 KB, every sentence alike.
void BM_CompareRewordedRepetition(benchmark::State& state) {
  const Text passage = "\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1\xB5\xC4\xBA\xC3\xC5\xF3\xD3\xD1";
  Text page;
  while (page.size() < 200 * 1024) page += passage;
  const TextList sentences(400, passage + passage + "\xA3\xAC" + passage);
  for (auto _ : state) benchmark::DoNotOptimize(CompareReworded(sentences, page));
}
BENCHMARK(BM_CompareRewordedRepetition)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace articlecheck

// Comparing one downloaded page with every sentence of a check: one FindText
// per sentence against the one-pass SentenceMatcher and against the matcher
// without its scanner (what the Windows build runs), for 10, 100 and 400
// sentences, with one memmem scan of the same page as the yardstick of
// reading the page once, and the standard library's search (the Windows
// build's FindBytes) beside it. Throughput counts page bytes.
#include <benchmark/benchmark.h>
#include <string.h>

#include <random>
#include <string_view>
#include <vector>

#include "bench/gbk_page.h"
#include "check/sentence_matcher.h"
#include "data/text.h"

namespace articlecheck {
namespace {

constexpr size_t kPageBytes = 200 * 1024;

struct Comparison {
  Text page;
  TextList sentences;
};

// range(0) sentences of 28 to 200 bytes; with range(1) == 1 every other one
// is copied into the page (the page of an article that holds half of the
// text), with 0 none is.
Comparison MakeComparison(const benchmark::State& state) {
  std::mt19937 rng(static_cast<unsigned>(state.range(0)));
  Comparison c{bench::MakePage(kPageBytes, 5), {}};
  for (int64_t i = 0; i < state.range(0); ++i) {
    c.sentences.push_back(bench::MakeSentence(28 + 2 * (rng() % 87), rng));
  }
  if (state.range(1) != 0) {
    for (size_t i = 0; i < c.sentences.size(); i += 2) {
      size_t at = bench::CharStartFrom(c.page, rng() % c.page.size());
      c.page.replace(at, std::min(c.sentences[i].size(), c.page.size() - at), c.sentences[i]);
    }
  }
  return c;
}

void BM_CompareEachSentence(benchmark::State& state) {
  Comparison c = MakeComparison(state);
  std::vector<char> found(c.sentences.size());
  for (auto _ : state) {
    for (size_t j = 0; j < c.sentences.size(); ++j)
      found[j] = FindText(c.page, c.sentences[j]) != -1;
    benchmark::DoNotOptimize(found.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * c.page.size());
}

void BM_CompareOnePass(benchmark::State& state) {
  Comparison c = MakeComparison(state);
  SentenceMatcher matcher(c.sentences);
  if (!matcher.one_pass()) state.SkipWithError("the one-pass scanner is not available");
  SentenceMatcher::Scratch scratch(matcher);
  std::vector<char> found;
  for (auto _ : state) {
    matcher.FindSentences(c.page, scratch, &found);
    benchmark::DoNotOptimize(found.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * c.page.size());
}

// The matcher as the Windows build runs it: one search per distinct
// sentence not yet found.
void BM_CompareWithoutScanner(benchmark::State& state) {
  Comparison c = MakeComparison(state);
  SentenceMatcher matcher(c.sentences, /*one_pass=*/false);
  SentenceMatcher::Scratch scratch(matcher);
  std::vector<char> found;
  for (auto _ : state) {
    matcher.FindSentences(c.page, scratch, &found);
    benchmark::DoNotOptimize(found.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * c.page.size());
}

// The same missing needle as BM_MemmemOnePage, with the standard library's
// search.
void BM_StringViewFindOnePage(benchmark::State& state) {
  std::mt19937 rng(1);
  const Text page = bench::MakePage(kPageBytes, 5);
  const Text needle = bench::MakeSentence(28, rng);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::string_view(page).find(needle));
  }
  state.SetBytesProcessed(state.iterations() * page.size());
}

// One pass over the page that finds nothing: a missing 28-byte needle.
void BM_MemmemOnePage(benchmark::State& state) {
  std::mt19937 rng(1);
  const Text page = bench::MakePage(kPageBytes, 5);
  const Text needle = bench::MakeSentence(28, rng);
  for (auto _ : state) {
    benchmark::DoNotOptimize(memmem(page.data(), page.size(), needle.data(), needle.size()));
  }
  state.SetBytesProcessed(state.iterations() * page.size());
}

// Building the matcher, once per check after segmentation.
void BM_BuildMatcher(benchmark::State& state) {
  Comparison c = MakeComparison(state);
  for (auto _ : state) {
    SentenceMatcher matcher(c.sentences);
    benchmark::DoNotOptimize(&matcher);
  }
}

void SentenceArgs(benchmark::internal::Benchmark* b) {
  for (int64_t sentences : {10, 100, 400}) {
    for (int64_t half_found : {1, 0}) b->Args({sentences, half_found});
  }
}

BENCHMARK(BM_CompareEachSentence)->Apply(SentenceArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompareOnePass)->Apply(SentenceArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompareWithoutScanner)->Apply(SentenceArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemmemOnePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringViewFindOnePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMatcher)->Args({400, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace articlecheck

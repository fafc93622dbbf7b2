// Cutting a pasted article of about 50 KB into sentences.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/gbk_page.h"
#include "check/segmentation.h"
#include "data/text.h"

namespace articlecheck {
namespace {

// Clauses of 6 to 40 two-byte characters closed by full-width commas and
// full stops, with a CR LF paragraph break after every eighth sentence.
Text MakeArticle(size_t size) {
  std::mt19937 rng(3);
  Text text;
  for (int n = 1; text.size() < size; ++n) {
    text += bench::MakeSentence(12 + 2 * (rng() % 35), rng);
    text += n % 3 == 0 ? "\xA1\xA3" : "\xA3\xAC";  // "。" or "，"
    if (n % 24 == 0) text += "\r\n\r\n";
  }
  return text;
}

void BM_SegmentText(benchmark::State& state) {
  const Text text = MakeArticle(50 * 1024);
  size_t sentences = 0;
  for (auto _ : state) {
    TextList list = SegmentText(text);
    sentences = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["sentences"] = static_cast<double>(sentences);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SegmentText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace articlecheck

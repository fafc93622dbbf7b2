// FindText against glibc memmem and the standard Horspool searcher on GBK
// pages, and on inputs built to make a naive character-start check quadratic.
#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>

#include "bench/gbk_page.h"
#include "data/text.h"

namespace articlecheck {
namespace {

struct Input {
  Text page;
  Text needle;
};

using bench::MakePage;

// range(0): page bytes, range(1): needle bytes, range(2): 1 for a needle
// taken at a character start 90% into the page, 0 for one that is missing.
Input MakeInput(const benchmark::State& state) {
  Input in{MakePage(state.range(0), 1), {}};
  if (state.range(2) != 0) {
    size_t at = 0;
    while (at < in.page.size() * 9 / 10)
      at += static_cast<unsigned char>(in.page[at]) >= 0x80 ? 2 : 1;
    in.needle = in.page.substr(at, state.range(1));
  } else {
    in.needle = MakePage(state.range(1), 99);
  }
  return in;
}

void BM_Memmem(benchmark::State& state) {
  Input in = MakeInput(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        memmem(in.page.data(), in.page.size(), in.needle.data(), in.needle.size()));
  }
  state.SetBytesProcessed(state.iterations() * in.page.size());
}

// Built for each search, as FindText and memmem prepare theirs per call.
void BM_Horspool(benchmark::State& state) {
  Input in = MakeInput(state);
  for (auto _ : state) {
    std::boyer_moore_horspool_searcher searcher(in.needle.begin(), in.needle.end());
    benchmark::DoNotOptimize(std::search(in.page.begin(), in.page.end(), searcher));
  }
  state.SetBytesProcessed(state.iterations() * in.page.size());
}

void BM_FindText(benchmark::State& state) {
  Input in = MakeInput(state);
  for (auto _ : state) benchmark::DoNotOptimize(FindText(in.page, in.needle));
  state.SetBytesProcessed(state.iterations() * in.page.size());
}

void PageArgs(benchmark::internal::Benchmark* b) {
  for (int64_t page : {50000, 500000}) {
    for (int64_t needle : {28, 200}) {
      for (int64_t hit : {1, 0}) b->Args({page, needle, hit});
    }
  }
}

BENCHMARK(BM_Memmem)->Apply(PageArgs);
BENCHMARK(BM_Horspool)->Apply(PageArgs);
BENCHMARK(BM_FindText)->Apply(PageArgs);

// 1 MB of one two-byte character; the needle occurs at every odd offset,
// always inside a character, and never at a character start.
void BM_FindTextInsideCharacters(benchmark::State& state) {
  Text text;
  for (int i = 0; i < 500000; ++i) text += "\xB0\xA1";
  Text needle;
  for (int64_t i = 0; i < state.range(0) / 2; ++i) needle += "\xA1\xB0";
  for (auto _ : state) benchmark::DoNotOptimize(FindText(text, needle));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_FindTextInsideCharacters)->Arg(2)->Arg(28)->Arg(200);

// 50 MB with a separator every four bytes.
void BM_ReplaceDense(benchmark::State& state) {
  Text text;
  while (text.size() < (50u << 20))
    text +=
        "\xD6\xD0"
        "a,";
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceText(text, ",", ";"));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceDense)->Unit(benchmark::kMillisecond);

void BM_SplitDense(benchmark::State& state) {
  Text text;
  while (text.size() < (50u << 20))
    text +=
        "\xD6\xD0"
        "a,";
  for (auto _ : state) benchmark::DoNotOptimize(SplitText(text, ","));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_SplitDense)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace articlecheck

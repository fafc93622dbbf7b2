// Synthetic GBK inputs for the benchmarks: article pages and sentences of
// two-byte characters with some ASCII markup and punctuation, as downloaded
// pages look after conversion.
#ifndef ARTICLECHECK_BENCH_GBK_PAGE_H_
#define ARTICLECHECK_BENCH_GBK_PAGE_H_

#include <cstddef>
#include <random>

#include "data/text.h"

namespace articlecheck::bench {

// Mostly two-byte characters from the GB2312 hanzi rows, 8% ASCII bytes of
// markup and 2% full-width commas.
inline Text MakePage(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  Text page;
  page.reserve(size + 2);
  while (page.size() < size) {
    unsigned r = rng() % 100;
    if (r < 8) {
      page += "ab1<p>,. "[rng() % 9];
    } else if (r < 10) {
      page += "\xA3\xAC";
    } else {
      page += static_cast<char>(0xB0 + rng() % 0x48);
      page += static_cast<char>(0xA1 + rng() % 0x5E);
    }
  }
  return page;
}

// A sentence of `bytes` bytes (even) of hanzi only, as segmentation keeps.
inline Text MakeSentence(size_t bytes, std::mt19937& rng) {
  Text sentence;
  while (sentence.size() + 2 <= bytes) {
    sentence += static_cast<char>(0xB0 + rng() % 0x48);
    sentence += static_cast<char>(0xA1 + rng() % 0x5E);
  }
  return sentence;
}

// The first character start at or after `offset`.
inline size_t CharStartFrom(const Text& page, size_t offset) {
  size_t at = 0;
  while (at < offset) at += static_cast<unsigned char>(page[at]) >= 0x80 ? 2 : 1;
  return at;
}

}  // namespace articlecheck::bench

#endif  // ARTICLECHECK_BENCH_GBK_PAGE_H_

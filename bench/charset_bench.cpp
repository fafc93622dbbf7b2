// Conversion speed on a downloaded page: about 500 KB of UTF-8 Chinese prose
// with the ASCII markup of an article page around it.
#include <benchmark/benchmark.h>

#include <string>

#include "data/charset_codec.h"
#include "web/charset.h"

namespace articlecheck {
namespace {

std::string Utf8Of(std::uint32_t code) {
  std::string out;
  out += char(0xE0 | code >> 12);
  out += char(0x80 | (code >> 6 & 0x3F));
  out += char(0x80 | (code & 0x3F));
  return out;
}

// Paragraphs of common CJK characters and full-width punctuation, each in
// a short run of HTML.
const std::string& ChinesePage() {
  static const std::string page = [] {
    std::string s;
    std::uint32_t seed = 12345;
    while (s.size() < 500 * 1024) {
      s += "<p class=\"article-text\">";
      for (int i = 0; i < 120; ++i) {
        seed = seed * 1103515245 + 12345;
        s += Utf8Of(0x4E00 + (seed >> 16) % 0x5000);
        if (i % 17 == 16) s += Utf8Of(0xFF0C);  // full-width comma
      }
      s += Utf8Of(0x3002);  // ideographic full stop
      s += "</p>\n";
    }
    return s;
  }();
  return page;
}

void BM_ConvertCharsetUtf8ToGbk(benchmark::State& state) {
  const std::string& page = ChinesePage();
  const Bytes body(page.begin(), page.end());
  for (auto _ : state) benchmark::DoNotOptimize(ConvertCharset(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ConvertCharsetUtf8ToGbk);

void BM_Utf8ToGbkThroughIconv(benchmark::State& state) {
  const std::string& page = ChinesePage();
  for (auto _ : state) benchmark::DoNotOptimize(Recode(page, "UTF-8", "GBK"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Utf8ToGbkThroughIconv);

void BM_GbkToUtf8(benchmark::State& state) {
  const std::string gbk = Utf8ToGbk(ChinesePage());
  for (auto _ : state) benchmark::DoNotOptimize(GbkToUtf8(gbk));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_GbkToUtf8);

void BM_AsciiPage(benchmark::State& state) {
  std::string page;
  while (page.size() < 500 * 1024)
    page += "<div class=\"item\"><a href=\"/x?id=1\">link</a></div>\n";
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToGbk(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_AsciiPage);

}  // namespace
}  // namespace articlecheck

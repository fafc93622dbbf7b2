// The report of a large check: 400 sentences of up to 200 bytes, 50 compared
// articles each holding a share of them, rendered to HTML and written to a
// file (temporary file and rename). The target is well under a second for
// both together.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/gbk_page.h"
#include "check/check_ledger.h"
#include "evidence/check_report.h"
#include "storage/report_file.h"

namespace articlecheck {
namespace {

// Builds the same ledger on every run from a fixed seed. Sentence lengths are 28 + 2 * (0 to 86)
// bytes, so even counts from 28 to 200; a draw of 86 gives 200.
CheckLedger LargeLedger(int sentence_count, int article_count) {
  std::mt19937 rng(7);
  CheckLedger ledger;
  ledger.started = std::chrono::system_clock::now();
  ledger.search_host = "m.baidu.com";
  ledger.article_host = "baijiahao.baidu.com";
  // Rounds down: 400 sentences give a threshold of 280.
  ledger.threshold = sentence_count * 7 / 10;
  for (int i = 0; i < sentence_count; ++i) {
    LedgerSentence sentence;
    sentence.number = i + 1;
    sentence.text = bench::MakeSentence(28 + 2 * (rng() % 87), rng);
    // Every 17th sentence, counting from the first (i = 0, 17, 34 …), is marked as a search that
    // failed by timing out: 24 of 400.
    sentence.search = i % 17 == 0 ? SearchState::kFailed : SearchState::kAnswered;
    if (sentence.search == SearchState::kFailed) sentence.cause = FailureCause::kTimedOut;
    ledger.sentences.push_back(std::move(sentence));
  }
  for (int a = 0; a < article_count; ++a) {
    LedgerArticle article;
    article.url = "https://baijiahao.baidu.com/s?id=" + std::to_string(1000 + a);
    article.title = bench::MakeSentence(40, rng);
    for (int n = 1; n <= sentence_count; ++n) {
      // Each sentence joins an article with a chance of one in four. The match is recorded on both
      // sides: the article stores the sentence's 1-based number, and the sentence stores the
      // article's 0-based index.
      if (rng() % 4 == 0) {
        article.matched_sentences.push_back(n);
        ledger.sentences[n - 1].found_in.push_back(a);
      }
    }
    ledger.articles.push_back(std::move(article));
  }
  return ledger;
}

void BM_RenderReport(benchmark::State& state) {
  const CheckLedger ledger = LargeLedger(static_cast<int>(state.range(0)), 50);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = RenderCheckReport(CheckVerdict::kFound, ledger);
    // Kept so the counter reports the size of the last render.
    bytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderReport)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_RenderAndWriteReport(benchmark::State& state) {
  const CheckLedger ledger = LargeLedger(static_cast<int>(state.range(0)), 50);
  const std::string path =
      (std::filesystem::temp_directory_path() / "articlecheck-report-bench.html").string();
  for (auto _ : state) {
    std::string error;
    // Each iteration renders the report again and then writes it. A failed write skips the
    // benchmark with the writer's message and leaves the loop.
    if (!WriteFileAtomically(path, RenderCheckReport(CheckVerdict::kFound, ledger), &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  // Removes the temporary report once the loop ends.
  std::filesystem::remove(path);
}
BENCHMARK(BM_RenderAndWriteReport)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace articlecheck

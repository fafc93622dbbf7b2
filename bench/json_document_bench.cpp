// A result list of 100 entries: parsing it into a JsonDocument, and reading
// the count and every entry's address as the worker does.
#include <benchmark/benchmark.h>

#include <string>

#include "check/search_requests.h"
#include "data/json_document.h"

namespace articlecheck {
namespace {

// The shape of the search service's answer: {"errno":0,"data":{"list":[...]}}
// with a title and an address per entry, titles in GBK.
Text MakeResultList(int entries) {
  Text json = "{\"errno\":0,\"data\":{\"list\":[";
  for (int i = 0; i < entries; ++i) {
    if (i > 0) json += ",";
    json += "{\"title\":\"\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2 " + std::to_string(i) +
            "\",\"titleurl\":\"https://baijiahao.example.com/s?id=" + std::to_string(1000000 + i) +
            "&wfr=spider&for=pc\",\"source\":\"article\",\"abstract\":\"\xD5\xAA\xD2\xAA\"}";
  }
  json += "],\"total\":" + std::to_string(entries) + "}}";
  return json;
}

void BM_ResultListParse(benchmark::State& state) {
  const Text json = MakeResultList(100);
  JsonDocument document;
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.Parse(json));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ResultListParse)->Unit(benchmark::kMicrosecond);

void BM_ResultListParseAndRead(benchmark::State& state) {
  const Text json = MakeResultList(100);
  JsonDocument document;
  size_t bytes = 0;
  for (auto _ : state) {
    document.Parse(json);
    const int count = ResultCount(document);
    for (int i = 0; i < count; ++i) bytes += ResultUrl(document, i).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ResultListParseAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace articlecheck

// articlecheck-budget-projection: what a check with a search budget would
// find, projected from the search order (check/sentence_order.h) and the
// miss chance (check/miss_chance.h) alone, against the sample service. It
// stands in for the command-line tool's budgeted check in the budget
// benchmark (tools/budget_bench.sh) while the tool has no budget.
//
// usage: articlecheck-budget-projection HOST CA_FILE BUDGET FILE
//
// FILE (UTF-8) is cut into sentences as a check cuts it. The first BUDGET
// sentences of the search order are searched one after the other, each as a
// search page and its result list; every article page a list names is
// downloaded once and compared with every sentence. The run ends at the
// first page holding the threshold's share (70 %, rounded down, at least 1)
// or when the budget is spent. No spacing, no memory, one request at a time.
//
// Output in the command line's --json shape, as far as the benchmark reads
// it: one {"type": "article", "url"} line for a page that reached the
// threshold, then {"type": "summary", "searched", "sentences": [one entry
// per sentence], "miss_chance" (null when found or when every sentence was
// searched), "trials", "successes"}. Exit status 0 found, 1 not found, 2 bad
// usage or an unreadable file, 3 a failed request.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/miss_chance.h"
#include "check/segmentation.h"
#include "check/sentence_order.h"
#include "data/charset_codec.h"
#include "data/text.h"
#include "web/http_request.h"

namespace {

using articlecheck::Text;
using articlecheck::TextList;

std::string Percent(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

struct Fetcher {
  std::string base;  // "https://HOST"
  std::string ca_file;
  bool failed = false;

  std::string Get(const std::string& url) {
    articlecheck::HttpOptions options;
    options.Url = url;
    options.CaFile = ca_file;
    articlecheck::HttpResult result;
    articlecheck::HttpRequest(options, &result);
    if (result.Status != 200) failed = true;
    return std::string(result.Body.begin(), result.Body.end());
  }

  // The article addresses of the sentence's result list, in order.
  std::vector<std::string> Search(const Text& sentence) {
    const std::string word = Percent(articlecheck::GbkToUtf8(sentence));
    const std::string page = Get(base + "/sf/vsearch?word=" + word);
    const std::size_t at = page.find("lid=");
    const std::size_t end = page.find("&amp", at);
    const std::string lid = at == std::string::npos || end == std::string::npos
                                ? ""
                                : page.substr(at + 4, end - at - 4);
    const nlohmann::json list = nlohmann::json::parse(
        Get(base + "/sf/vsearch?word=" + word + "&data_type=json&lid=" + lid), nullptr, false);
    std::vector<std::string> urls;
    if (!list.is_object() || !list.contains("data")) {
      failed = true;
      return urls;
    }
    for (const nlohmann::json& entry : list["data"]["list"]) {
      const std::string url = entry.value("titleurl", "");
      if (url.find("/s?id=") != std::string::npos) urls.push_back(url);
    }
    return urls;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: articlecheck-budget-projection HOST CA_FILE BUDGET FILE\n";
    return 2;
  }
  Fetcher fetcher{std::string("https://") + argv[1], argv[2]};
  const int budget = std::atoi(argv[3]);
  std::ifstream in(argv[4], std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in || budget < 1) {
    std::cerr << "cannot read " << argv[4] << " or bad budget " << argv[3] << "\n";
    return 2;
  }
  const TextList sentences = articlecheck::SegmentText(articlecheck::Utf8ToGbk(content.str()));
  const int n = static_cast<int>(sentences.size());
  const int threshold = std::max(1, n * 7 / 10);
  const std::vector<int> order = articlecheck::BudgetSearchOrder(sentences);

  std::vector<int> searched;                   // sentence positions, in order
  std::map<int, std::set<std::string>> named;  // searched sentence -> pages its list named
  std::map<std::string, std::set<int>> holds;  // downloaded page -> sentences it holds
  std::map<std::string, int> discovered_by;    // downloaded page -> the sentence that led to it
  std::string found;
  for (int position : order) {
    if (static_cast<int>(searched.size()) >= budget || !found.empty()) break;
    searched.push_back(position);
    for (const std::string& url : fetcher.Search(sentences[position])) {
      named[position].insert(url);
      if (holds.count(url) != 0) continue;
      discovered_by[url] = position;
      const Text page = articlecheck::Utf8ToGbk(fetcher.Get(url));
      std::set<int>& held = holds[url];
      for (int i = 0; i < n; ++i) {
        if (articlecheck::FindText(page, sentences[i]) > 0) held.insert(i);
      }
      if (static_cast<int>(held.size()) >= threshold) {
        found = url;
        break;
      }
    }
  }

  // A trial: a searched sentence a downloaded page holds, other than the one
  // whose list led to the download; a success when its own list named the page.
  int trials = 0, successes = 0;
  for (const auto& [url, held] : holds) {
    for (int position : searched) {
      if (position == discovered_by[url] || held.count(position) == 0) continue;
      ++trials;
      if (named[position].count(url) != 0) ++successes;
    }
  }
  nlohmann::json summary = {
      {"type", "summary"}, {"searched", searched.size()}, {"sentences", nlohmann::json::array()},
      {"trials", trials},  {"successes", successes},      {"miss_chance", nullptr}};
  for (int i = 0; i < n; ++i) summary["sentences"].push_back({{"number", i + 1}});
  if (found.empty() && static_cast<int>(searched.size()) < n) {
    articlecheck::MissChanceInput input;
    input.sentences = n;
    input.threshold = threshold;
    input.searched = static_cast<int>(searched.size());
    input.trials = trials;
    input.successes = successes;
    summary["miss_chance"] = articlecheck::MissChance(input);
  }
  if (!found.empty())
    std::cout << nlohmann::json{{"type", "article"}, {"url", found}}.dump() << "\n";
  std::cout << summary.dump() << "\n";
  if (fetcher.failed) return 3;
  return found.empty() ? 1 : 0;
}

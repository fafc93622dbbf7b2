// The sample service's own logic: which corpus articles a result list names
// and in what order, the lid round trip, and the article pages it builds;
// and its corpus mode, a simulated search engine over case texts whose truth
// it writes out.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/segmentation.h"
#include "check/verification_answer.h"
#include "data/charset_codec.h"
#include "tests/support/cli_process.h"
#include "tests/support/service_process.h"
#include "tests/support/test_files.h"
#include "web/http_request.h"

namespace articlecheck {
namespace {

const std::string kCorpusDir = std::string(ARTICLECHECK_SOURCE_DIR) + "/tools/corpus";

ServiceEnvironment* const service_env = AddServiceEnvironment({"--corpus", kCorpusDir});

std::string Percent(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char hex[4];
    std::snprintf(hex, sizeof(hex), "%%%02X", c);
    out += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return out;
}

struct Answer {
  int status = 0;
  std::string body;
};

Answer Get(const ServiceProcess& service, const std::string& path_and_query) {
  HttpOptions options;
  options.Url = service.base_url() + path_and_query;
  options.CaFile = service.ca_file();
  HttpResult result;
  HttpRequest(options, &result);
  return {result.Status, std::string(result.Body.begin(), result.Body.end())};
}

// The token as a client finds it: after the first "lid=", up to "&amp".
std::string LidOf(const std::string& page) {
  std::size_t start = page.find("lid=");
  if (start == std::string::npos) return "";
  start += 4;
  std::size_t end = page.find("&amp", start);
  return end == std::string::npos ? "" : page.substr(start, end - start);
}

std::string ResultListQuery(const std::string& word, const std::string& lid) {
  return "/sf/vsearch?word=" + Percent(word) +
         "&pd=realtime&tn=vsearch&pn=0&sa=vs_tab&mod=5&p_type=1&data_type=json&atn=index&lid=" +
         lid;
}

TEST(SampleServiceTest, ResultListNamesTheArticlesHoldingTheWordShortestFirst) {
  ServiceProcess& service = service_env->service();
  const std::string article = service.base_url() + "/s?id=";
  struct Case {
    const char* word;
    std::vector<std::string> articles;
  } const cases[] = {
      // Shared by the sample (1001) and the shorter walk article (1002).
      {"街口的几家小饭馆也陆续换成了连锁咖啡店", {article + "1002", article + "1001"}},
      {"最后还是把信原样夹回书里", {article + "1001"}},
      {"判断面团有没有揉好", {article + "1003"}},
      {"这句话不在任何一篇文章里出现过", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Answer page = Get(service, "/sf/vsearch?pd=realtime&word=" + Percent(c.word));
    ASSERT_EQ(page.status, 200);
    const std::string lid = LidOf(page.body);
    ASSERT_EQ(lid.size(), 16u) << page.body;

    Answer list = Get(service, ResultListQuery(c.word, lid));
    nlohmann::json json = nlohmann::json::parse(list.body, nullptr, false);
    ASSERT_TRUE(json.contains("data")) << list.body;
    const nlohmann::json& entries = json["data"]["list"];
    EXPECT_EQ(entries.size(), 10u);  // the service's default --results
    std::vector<std::string> named;
    for (const nlohmann::json& entry : entries) {
      std::string url = entry.value("titleurl", "");
      EXPECT_EQ(url.rfind(service.base_url() + "/", 0), 0u) << url;
      if (url.find(service.host() + "/s?id=") != std::string::npos) named.push_back(url);
    }
    EXPECT_EQ(named, c.articles);

    // The list belongs to the page's token: another word's token gets none.
    Answer foreign =
        Get(service, ResultListQuery(c.word, lid == "0000000000000000" ? "1111111111111111"
                                                                       : "0000000000000000"));
    EXPECT_FALSE(nlohmann::json::parse(foreign.body, nullptr, false).contains("data"))
        << foreign.body;
  }
}

TEST(SampleServiceTest, ArticlePageHoldsEveryParagraphWhole) {
  ServiceProcess& service = service_env->service();
  std::ifstream file(kCorpusDir + "/sample_article.txt");
  std::vector<std::string> paragraphs;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) paragraphs.push_back(line);
  }
  ASSERT_GT(paragraphs.size(), 10u);
  Answer page = Get(service, "/s?id=1001");
  EXPECT_EQ(page.status, 200);
  for (const std::string& paragraph : paragraphs) {
    EXPECT_NE(page.body.find("<p>" + paragraph + "</p>"), std::string::npos) << paragraph;
  }
  EXPECT_EQ(Get(service, "/s?id=999").status, 404);
  EXPECT_EQ(Get(service, "/s?id=1001x").status, 404);
}

TEST(SampleServiceTest, BigArticleIsFiftyMebibytesOfWholePage) {
  ServiceProcess service({"--corpus", kCorpusDir, "--fault", "bigarticle"});
  ASSERT_TRUE(service.started()) << service.error();
  Answer small = Get(service_env->service(), "/s?id=1003");
  Answer big = Get(service, "/s?id=1003");
  ASSERT_EQ(big.body.size(), 50u << 20);
  const std::string closing = "</body></html>\n";
  const std::string opening = small.body.substr(0, small.body.size() - closing.size());
  EXPECT_EQ(big.body.compare(0, opening.size(), opening), 0);
  EXPECT_EQ(big.body.compare(big.body.size() - closing.size(), closing.size(), closing), 0);
  // The filler is made of whole paragraphs: none is cut in the middle.
  const std::size_t last_paragraph = big.body.rfind("</p>\n");
  EXPECT_EQ(big.body.find_first_not_of(' ', last_paragraph + 5), big.body.size() - closing.size());
}

TEST(SampleServiceTest, VerificationFaultsAnswerAsTheServiceAsksForAVerification) {
  const std::string word = "verification";
  const std::string search = "/sf/vsearch?word=" + word;
  const std::string list = ResultListQuery(word, "x");
  auto answer = [](const ServiceProcess& service, const std::string& path) {
    HttpOptions options;
    options.Url = service.base_url() + path;
    options.CaFile = service.ca_file();
    HttpResult result;
    HttpRequest(options, &result);
    return result;
  };
  // The ordinary answers are no verification answers.
  EXPECT_FALSE(
      IsVerificationAnswer(SearchAnswerKind::kSearchPage, answer(service_env->service(), search)));
  EXPECT_FALSE(
      IsVerificationAnswer(SearchAnswerKind::kResultList, answer(service_env->service(), list)));

  ServiceProcess page({"--corpus", kCorpusDir, "--fault", "verification"});
  ASSERT_TRUE(page.started()) << page.error();
  for (const std::string& path : {search, list}) {
    HttpResult result = answer(page, path);
    EXPECT_EQ(result.Status, 200);
    EXPECT_LT(result.Body.size(), 2048u);
    EXPECT_EQ(result.RedirectChain.size(), 1u);
    EXPECT_TRUE(IsVerificationAnswer(SearchAnswerKind::kResultList, result)) << path;
  }

  ServiceProcess redirect({"--corpus", kCorpusDir, "--fault", "verificationredirect"});
  ASSERT_TRUE(redirect.started()) << redirect.error();
  HttpResult redirected = answer(redirect, search);
  EXPECT_EQ(redirected.Status, 200);
  ASSERT_EQ(redirected.RedirectChain.size(), 2u);
  EXPECT_NE(redirected.RedirectChain[1].find("/static/captcha/check?from="), std::string::npos);
  EXPECT_TRUE(IsVerificationAnswer(SearchAnswerKind::kSearchPage, redirected));

  // The sign-in page meets the result list only; the first two search
  // requests pass untouched.
  ServiceProcess login({"--corpus", kCorpusDir, "--fault", "loginlist", "--verify-after", "2"});
  ASSERT_TRUE(login.started()) << login.error();
  EXPECT_FALSE(IsVerificationAnswer(SearchAnswerKind::kResultList, answer(login, list)));
  EXPECT_FALSE(IsVerificationAnswer(SearchAnswerKind::kSearchPage, answer(login, search)));
  EXPECT_FALSE(IsVerificationAnswer(SearchAnswerKind::kSearchPage, answer(login, search)));
  EXPECT_TRUE(IsVerificationAnswer(SearchAnswerKind::kResultList, answer(login, list)));
}

// Corpus mode. The source is written like the text form of a book: a
// heading at the margin, indented paragraphs wrapped at 30 characters, and
// blocks that are no prose (a table, a command). Every paragraph holds a
// short sentence of everyday characters (14 of 20 in use everywhere), a piece
// too short to search, and a long sentence of 36 characters drawn from the
// whole CJK block; no two sentences are alike.
const char kEveryday[] = "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要";

std::string Utf8Of(char32_t code) {
  std::string out;
  out += static_cast<char>(0xE0 | code >> 12);
  out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
  return out;
}

std::string SimulationSource(int paragraphs) {
  std::vector<std::string> everyday;
  for (std::size_t i = 0; i + 3 <= sizeof(kEveryday) - 1; i += 3) {
    everyday.emplace_back(kEveryday + i, 3);
  }
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 33);
  };
  std::string source = "1. 第一章\n\n    |命令|说明|\n    |ls  |列出文件|\n\n    $ ls -l\n\n";
  for (int p = 0; p < paragraphs; ++p) {
    std::vector<std::string> chars;
    for (int i = 0; i < 14; ++i) chars.push_back(everyday[next() % everyday.size()]);
    chars.push_back("\xEF\xBC\x8C");  // "，"
    for (int i = 0; i < 4; ++i) chars.push_back(everyday[next() % everyday.size()]);
    chars.push_back("\xEF\xBC\x8C");
    for (int i = 0; i < 36; ++i) chars.push_back(Utf8Of(0x4E00 + next() % 0x51A0));
    chars.push_back("\xE3\x80\x82");  // "。"
    std::string line = "    ";
    for (std::size_t i = 0; i < chars.size(); ++i) {
      line += chars[i];
      if (i % 30 == 29) line += "\n    ";
    }
    source += line + "\n\n";
  }
  return source;
}

struct TruthRow {
  int number = 0;
  std::string file;
  int sentences = 0;
  int threshold = 0;
  std::string spread;
  std::string page;  // "/s?id=N" or "-"
  int held = 0;
};

std::vector<TruthRow> ReadTruth(const std::string& dir) {
  std::istringstream in(ReadFile(dir + "/truth.tsv"));
  std::vector<TruthRow> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TruthRow row;
    fields >> row.number >> row.file >> row.sentences >> row.threshold >> row.spread >> row.page >>
        row.held;
    rows.push_back(row);
  }
  return rows;
}

// A private folder with the source, removed at the end.
class SimulationFiles {
 public:
  SimulationFiles() : dir_(CliProcess::MakeTempDir()) {
    WriteFile(source(), SimulationSource(700));
  }
  ~SimulationFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string source() const { return dir_ + "/source.txt"; }
  std::string cases(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

std::vector<std::string> SimulationArgs(const SimulationFiles& files, const std::string& seed,
                                        const std::string& cases_dir) {
  return {"--simulate", files.source(), "--seed", seed, "--cases", "6", "--cases-dir", cases_dir};
}

// The sentences of a case file as a check cuts them (GBK).
TextList CaseSentences(const std::string& dir, const TruthRow& row) {
  return SegmentText(Utf8ToGbk(ReadFile(dir + "/" + row.file)));
}

// Every page of a simulated corpus: ids from 2001 until the first unknown.
std::map<int, std::string> AllPages(const ServiceProcess& service) {
  std::map<int, std::string> pages;
  for (int id = 2001;; ++id) {
    Answer page = Get(service, "/s?id=" + std::to_string(id));
    if (page.status != 200) break;
    pages[id] = Utf8ToGbk(page.body);
  }
  return pages;
}

int PageId(const std::string& page) {
  return page == "-" ? 0 : std::stoi(page.substr(page.find('=') + 1));
}

TEST(SimulationTest, CasesHoldWhatTheirTruthSays) {
  SimulationFiles files;
  ServiceProcess service(SimulationArgs(files, "7", files.cases("a")));
  ASSERT_TRUE(service.started()) << service.error();
  const std::vector<TruthRow> truth = ReadTruth(files.cases("a"));
  ASSERT_EQ(truth.size(), 6u);
  const std::map<int, std::string> pages = AllPages(service);
  ASSERT_GT(pages.size(), 20u);
  int copies = 0;
  for (const TruthRow& row : truth) {
    SCOPED_TRACE(row.file);
    const TextList sentences = CaseSentences(files.cases("a"), row);
    // The service counts sentences exactly as a check cuts them.
    EXPECT_EQ(static_cast<int>(sentences.size()), row.sentences);
    EXPECT_GE(row.sentences, 30);
    EXPECT_LE(row.sentences, 120);
    EXPECT_EQ(row.threshold, std::max(1, row.sentences * 7 / 10));
    const int copy = PageId(row.page);
    EXPECT_EQ(copy == 0, row.spread == "original");
    if (copy != 0) ++copies;
    // The copy holds what the truth says; no other page holds any sentence.
    for (const auto& [id, page] : pages) {
      int held = 0;
      for (const Text& sentence : sentences) held += FindText(page, sentence) > 0 ? 1 : 0;
      EXPECT_EQ(held, id == copy ? row.held : 0) << "page " << id;
    }
    if (row.spread == "whole") {
      EXPECT_EQ(row.held, row.sentences);
    }
    if (copy != 0) {
      EXPECT_GE(row.held * 10, row.sentences * 3 - 10);
    }
  }
  EXPECT_GT(copies, 0);
  EXPECT_LT(copies, 6);

  // The same seed makes the same corpus; another seed another one.
  ServiceProcess again(SimulationArgs(files, "7", files.cases("b")));
  ASSERT_TRUE(again.started()) << again.error();
  EXPECT_EQ(ReadFile(files.cases("b") + "/truth.tsv"), ReadFile(files.cases("a") + "/truth.tsv"));
  EXPECT_EQ(ReadFile(files.cases("b") + "/case-001.txt"),
            ReadFile(files.cases("a") + "/case-001.txt"));
  ServiceProcess other(SimulationArgs(files, "8", files.cases("c")));
  ASSERT_TRUE(other.started()) << other.error();
  EXPECT_NE(ReadFile(files.cases("c") + "/case-001.txt"),
            ReadFile(files.cases("a") + "/case-001.txt"));

  // Too little prose for the cases asked for is refused at start-up.
  ServiceProcess greedy({"--simulate", files.source(), "--cases", "40"});
  EXPECT_FALSE(greedy.started());
  EXPECT_NE(greedy.error().find("suffices for"), std::string::npos) << greedy.error();
}

TEST(SimulationTest, SearchesBringBackLongRareSentencesMoreOftenAndAreCounted) {
  SimulationFiles files;
  ServiceProcess service(SimulationArgs(files, "7", files.cases("a")));
  ASSERT_TRUE(service.started()) << service.error();
  const std::vector<TruthRow> truth = ReadTruth(files.cases("a"));
  int short_named = 0, short_asked = 0, long_named = 0, long_asked = 0;
  std::map<int, int> lists_per_case;
  for (const TruthRow& row : truth) {
    if (row.page == "-") continue;
    const std::string copy = service.base_url() + row.page;
    const std::string copy_page = Utf8ToGbk(Get(service, row.page).body);
    for (const Text& sentence : CaseSentences(files.cases("a"), row)) {
      const std::string word = GbkToUtf8(sentence);
      Answer page = Get(service, "/sf/vsearch?word=" + Percent(word));
      const std::string query = ResultListQuery(word, LidOf(page.body));
      Answer list = Get(service, query);
      ++lists_per_case[row.number];
      const nlohmann::json entries =
          nlohmann::json::parse(list.body, nullptr, false)["data"]["list"];
      ASSERT_TRUE(entries.is_array()) << list.body;
      EXPECT_LE(entries.size(), 10u);
      bool named = false;
      for (const nlohmann::json& entry : entries) named |= entry.value("titleurl", "") == copy;
      // Only sentences the copy holds tell how often it comes back (it may
      // come as an unrelated page for the others).
      if (FindText(copy_page, sentence) <= 0) continue;
      const bool long_sentence = sentence.size() > 60;
      (long_sentence ? long_asked : short_asked) += 1;
      (long_sentence ? long_named : short_named) += named ? 1 : 0;
      if (lists_per_case[row.number] == 1) {
        // Asking again gives the same list.
        EXPECT_EQ(Get(service, query).body, list.body);
        ++lists_per_case[row.number];
      }
    }
  }
  ASSERT_GT(short_asked, 20);
  ASSERT_GT(long_asked, 20);
  // Short sentences of everyday characters come back far less often.
  EXPECT_GT(long_named * short_asked, 3 * short_named * long_asked)
      << long_named << "/" << long_asked << " long, " << short_named << "/" << short_asked
      << " short";
  EXPECT_GT(short_named, 0);

  const nlohmann::json counts =
      nlohmann::json::parse(Get(service, "/sim/searches").body, nullptr, false);
  int total = 0;
  for (const auto& [number, lists] : lists_per_case) {
    EXPECT_EQ(counts["by_case"][number], lists) << "case " << number;
    total += lists;
  }
  EXPECT_EQ(counts["searches"], total);
  EXPECT_EQ(counts["by_case"][0], 0);
}

// The command-line tool checks against the simulation unchanged, and the
// service's count is the number of searches the check sent.
TEST(SimulationTest, TheToolChecksCasesAndTheServiceCountsItsSearches) {
  SimulationFiles files;
  ServiceProcess service(SimulationArgs(files, "7", files.cases("a")));
  ASSERT_TRUE(service.started()) << service.error();
  const std::vector<TruthRow> truth = ReadTruth(files.cases("a"));
  // A copy that holds the threshold's share, one that holds less, an original.
  const TruthRow* reaching = nullptr;
  const TruthRow* short_copy = nullptr;
  const TruthRow* original = nullptr;
  for (const TruthRow& row : truth) {
    const TruthRow** slot = row.page == "-"             ? &original
                            : row.held >= row.threshold ? &reaching
                                                        : &short_copy;
    if (*slot == nullptr) *slot = &row;
  }
  ASSERT_NE(reaching, nullptr);
  ASSERT_NE(short_copy, nullptr);
  ASSERT_NE(original, nullptr);
  for (const TruthRow* row : {reaching, short_copy, original}) {
    SCOPED_TRACE(row->file);
    const int before =
        nlohmann::json::parse(Get(service, "/sim/searches").body)["by_case"][row->number];
    CliProcess cli({"--search-host", service.host(), "--article-host", service.host(), "--ca-file",
                    service.ca_file(), "--json", "--force", files.cases("a") + "/" + row->file},
                   "");
    const CliRun& run = cli.Finish(std::chrono::minutes(2));
    ASSERT_TRUE(run.ended);
    nlohmann::json summary;
    std::vector<std::string> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
      if (object.value("type", "") == "article") found.push_back(object.value("url", ""));
      if (object.value("type", "") == "summary") summary = object;
    }
    ASSERT_TRUE(summary.is_object()) << run.out << run.err;
    const int after =
        nlohmann::json::parse(Get(service, "/sim/searches").body)["by_case"][row->number];
    EXPECT_EQ(after - before, summary["searched"].get<int>());
    if (row == reaching) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(found, std::vector<std::string>{service.base_url() + row->page});
      EXPECT_LT(summary["searched"].get<int>(), row->sentences);
    } else {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_TRUE(found.empty());
      EXPECT_EQ(summary["searched"].get<int>(), row->sentences);
    }
    if (row == short_copy) {
      // Compared, found holding what the truth says, and not reported.
      bool compared = false;
      for (const nlohmann::json& article : summary["articles"]) {
        if (article.value("url", "") != service.base_url() + row->page) continue;
        compared = true;
        EXPECT_EQ(article["matched_sentences"].size(), static_cast<std::size_t>(row->held));
      }
      EXPECT_TRUE(compared);
    }
  }
}

}  // namespace
}  // namespace articlecheck

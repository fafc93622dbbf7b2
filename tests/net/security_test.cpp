// What a hostile input may not do: the cookie list never leaves the program
// except in its own request header, a sentence cannot reshape the address it
// is searched with, and a result list cannot make the program fetch anything
// but an http(s) address or add a header line.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/check_controller.h"
#include "data/charset_codec.h"
#include "tests/support/cli_process.h"
#include "tests/support/headless_view.h"
#include "tests/support/service_process.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

using namespace std::chrono_literals;

const std::string kCorpusDir = std::string(ARTICLECHECK_SOURCE_DIR) + "/tools/corpus";
const char kSecret[] = "BDUSS=Zx9-c00k1e-SECRET-77q";

// The sample article's first paragraph: published as article 1001.
std::string SampleOpening() {
  std::string sample = ReadFile(kCorpusDir + "/sample_article.txt");
  return sample.substr(0, sample.find("\n\n"));
}

std::vector<std::string> HostArgs(const ServiceProcess& service) {
  return {"--search-host", service.host(), "--article-host",
          service.host(),  "--ca-file",    service.ca_file()};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// "%XX" sequences back to bytes; anything else as it stands.
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The query's parameters in order, values still encoded.
std::vector<std::pair<std::string, std::string>> Parameters(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string part = query.substr(start, end - start);
    std::size_t equals = part.find('=');
    out.emplace_back(part.substr(0, equals),
                     equals == std::string::npos ? "" : part.substr(equals + 1));
    start = end + 1;
  }
  return out;
}

TEST(SecurityTest, CookieListNeverAppearsInOutputOrMessages) {
  ServiceProcess blocked({"--corpus", kCorpusDir, "--fault", "blocked"});
  ASSERT_TRUE(blocked.started()) << blocked.error();
  const std::string dir = CliProcess::MakeTempDir();
  const std::string settings = dir + "/settings.ini";
  const std::string cookies = dir + "/cookies.txt";
  const std::string private_list = std::string("cookie_list = ") + kSecret + "\n";

  struct Case {
    const char* name;
    std::string settings_content;  // "" none
    mode_t settings_mode;
    std::string cookie_file;  // "" none; else written with mode 0600
    int status;
    const char* err_part;
  } const cases[] = {
      {"settings file others may read", private_list, 0644, "", 2, "chmod 600"},
      {"settings file with a bad later line", private_list + "cookies = " + kSecret + "\n", 0600,
       "", 2, "line 2"},
      {"cookie list with a control character", std::string("cookie_list = ") + kSecret + "\x01\n",
       0600, "", 2, "line 1"},
      {"cookie file of two lines", "", 0600, std::string(kSecret) + "\n" + kSecret + "\n", 2,
       "one line"},
      {"check whose searches are refused", private_list, 0600, "", 3, "inconclusive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = HostArgs(blocked);
    std::filesystem::remove(settings);
    std::filesystem::remove(cookies);
    if (!c.settings_content.empty()) {
      WriteFile(settings, c.settings_content, c.settings_mode);
      args = Concat(args, {"--settings", settings});
    }
    if (!c.cookie_file.empty()) {
      WriteFile(cookies, c.cookie_file, 0600);
      args = Concat(args, {"--cookies-file", cookies});
    }
    const std::size_t logged = blocked.LoggedCount();
    CliProcess cli(args, SampleOpening());
    const CliRun& run = cli.Finish(60s);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    EXPECT_EQ((run.out + run.err).find("SECRET"), std::string::npos) << run.out << run.err;
    if (c.status == 2) {
      EXPECT_EQ(blocked.LoggedCount(), logged) << "a refused run sent requests";
    } else {
      // The list was in use: its one way out is the search page's header.
      bool sent = false;
      for (const LoggedRequest& request : blocked.LoggedRequests(logged)) {
        for (const std::string& value : request.HeaderValues("Cookie")) sent |= value == kSecret;
      }
      EXPECT_TRUE(sent);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(SecurityTest, SentenceChangesNothingButItsOwnQueryValue) {
  ServiceProcess service({"--corpus", kCorpusDir});
  ASSERT_TRUE(service.started()) << service.error();
  // No separator among these characters: each line is one long sentence.
  const std::string text =
      "甲乙丙丁 &lid=0&data_type=html#top 100% %2e%0d%0a+x?y/z 戊己庚辛壬癸\r\n"
      "子丑寅卯&amp;pn=9 ## %% & & &word=other&atn=x 辰巳午未申酉\n"
      "\t天地玄黄 &\t#\t%\tpd=x \"quoted\" <tag> 宇宙洪荒日月盈昃\n";
  HeadlessView view(Utf8ToGbk(text));
  Settings settings;
  settings.search_host = settings.article_host = service.host();
  settings.ca_file = service.ca_file();
  CheckController controller(&view, settings);
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(controller.WaitUntilIdle(60s));
  EXPECT_EQ(view.outcome().verdict, CheckVerdict::kNotFound)
      << "every search answered: " << view.outcome().figures.search_failed << " failed";

  std::multiset<std::string> sentences;
  for (const Text& sentence : controller.Sentences()) sentences.insert(GbkToUtf8(sentence));
  ASSERT_EQ(sentences.size(), 3u);

  const std::vector<std::string> page_names = {"pd",   "from", "atn",      "tn",     "ss",
                                               "t_it", "sa",   "rsv_sug4", "inputT", "word"};
  const std::vector<std::string> list_names = {"word", "pd",     "tn",        "pn",  "sa",
                                               "mod",  "p_type", "data_type", "atn", "lid"};
  std::multiset<std::string> page_words, list_words;
  for (const LoggedRequest& request : service.LoggedRequests()) {
    SCOPED_TRACE(request.query);
    ASSERT_EQ(request.path, "/sf/vsearch");
    auto parameters = Parameters(request.query);
    std::vector<std::string> names;
    std::string word;
    for (const auto& [name, value] : parameters) {
      names.push_back(name);
      if (name == "word") word = PercentDecode(value);
    }
    if (names.front() == "pd") {
      EXPECT_EQ(names, page_names);
      EXPECT_EQ(request.query.substr(0, request.query.find("&word=")),
                "pd=realtime&from=844b&atn=index&tn=vsearch&ss=100&t_it=1&sa=tb&rsv_sug4=3664&"
                "inputT=3660");
      page_words.insert(word);
    } else {
      EXPECT_EQ(names, list_names);
      const std::size_t fixed = request.query.find("&pd=");
      ASSERT_NE(fixed, std::string::npos);
      EXPECT_EQ(request.query.substr(fixed, request.query.rfind("&lid=") - fixed),
                "&pd=realtime&tn=vsearch&pn=0&sa=vs_tab&mod=5&p_type=1&data_type=json&atn=index");
      list_words.insert(word);
    }
  }
  EXPECT_EQ(page_words, sentences);
  EXPECT_EQ(list_words, sentences);
}

TEST(SecurityTest, HostileResultAddressesAreNeverFetchedAsTheyStand) {
  // Every article entry is replaced by addresses that carry the marker: the
  // corpus file itself as "file:", an article address that redirects to it,
  // the address with CR LF or LF and a header line, the address without a
  // scheme, and a 6,000-byte article address naming no article. Reading
  // either file address would find the article.
  ServiceProcess service({"--corpus", kCorpusDir, "--fault", "hostileurls"});
  ASSERT_TRUE(service.started()) << service.error();
  CliProcess cli(HostArgs(service), SampleOpening());
  const CliRun& run = cli.Finish(120s);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.out, "") << "a file was read as an article";

  int redirects = 0, long_ones = 0;
  const std::string marker = service.host() + "/s?id=";
  for (const LoggedRequest& request : service.LoggedRequests()) {
    SCOPED_TRACE(request.path + "?" + request.query.substr(0, 200));
    EXPECT_TRUE(request.HeaderValues("X-Injected").empty());
    for (const auto& [name, value] : request.headers) {
      EXPECT_EQ(value.find("X-Injected"), std::string::npos) << name;
    }
    const std::string long_start = "id=0&pad=";
    if (request.path == "/s" && request.query.find("&to=file%3A%2F%2F%2F") != std::string::npos) {
      ++redirects;
    } else if (request.path == "/s" && request.query.rfind(long_start, 0) == 0) {
      ++long_ones;
      // Taken exactly as the list gave it.
      EXPECT_EQ(request.query.size(), long_start.size() + 6000 + 6 + marker.size() + 4);
      EXPECT_EQ(request.query.substr(long_start.size() + 6000, 6 + marker.size()),
                "&from=" + marker);
    } else {
      EXPECT_EQ(request.path, "/sf/vsearch") << "no other address may be requested";
    }
  }
  // A worker that meets an address another worker is fetching waits for that
  // outcome instead of asking again, so the two counts need not be equal.
  EXPECT_GT(redirects, 0);
  EXPECT_GT(long_ones, 0);
}

}  // namespace
}  // namespace articlecheck

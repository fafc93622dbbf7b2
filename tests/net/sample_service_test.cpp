// The sample service's own logic: which corpus articles a result list names
// and in what order, the lid round trip, and the article pages it builds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/verification_answer.h"
#include "tests/support/service_process.h"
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

}  // namespace
}  // namespace articlecheck

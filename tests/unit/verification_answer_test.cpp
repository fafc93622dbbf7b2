/*
 * Checks IsVerificationAnswer, which judges from a search answer's kind, body and redirect chain
 * whether the site answered with a check page instead of results. Each table row is turned into an
 * HttpResult with status 200 and run as its own named test. A last test shows that a caller's own
 * VerificationMarkers replace the built-in ones and do not add to them.
 */
#include "check/verification_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bytes.h"

namespace articlecheck {
namespace {

// The kind matters: the sign-in title counts only for a result list.
struct AnswerCase {
  const char* name;
  SearchAnswerKind kind;
  std::string body;
  // Addresses the request passed through, starting with the one first asked for; empty when the
  // request failed.
  std::vector<Text> chain;
  bool verification;
};

// Carries nothing but the parameter.
class VerificationTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(VerificationTable, RecognisesTheVerificationAnswer) {
  const AnswerCase& c = GetParam();
  HttpResult answer;
  answer.Status = 200;
  answer.Body = TextToBytes(c.body);
  answer.RedirectChain = c.chain;
  EXPECT_EQ(IsVerificationAnswer(c.kind, answer), c.verification);
}

constexpr auto kPage = SearchAnswerKind::kSearchPage;
constexpr auto kList = SearchAnswerKind::kResultList;

// The notice sentence next to a stylesheet under /static/captcha/, which together mark a check
// page.
const std::string kNotice =
    "<html><head><link rel=\"stylesheet\" href=\"/static/captcha/a.css\"></head>"
    "<body><p>网络不给力，请稍后重试</p></body></html>";
const std::string kSearchPage =
    "<!DOCTYPE html><html><head><title>搜索结果</title></head><body>"
    "<a href=\"/sf/vsearch?word=a&amp;lid=123&amp;pn=0\">下一页</a></body></html>";
// An ordinary JSON result list with errno 0.
const std::string kResultList = R"({"errno":0,"data":{"list":[{"titleurl":"https://h/s?id=1"}]}})";
const std::vector<Text> kStart = {"https://m.example.com/sf/vsearch?word=a"};

// Rows, as the cases show: a marker title counts in any tag case and after a byte order mark. The
// notice counts only with a check resource in a tag attribute, and not in a body grown past about
// 70 KiB of blanks. Any chain entry whose host is the check host, in any case, or whose path is
// /static/captcha/ counts, even if the chain ends back at the start. The same words in the query,
// inside a longer host name or in the user part do not count.
const AnswerCase kCases[] = {
    {"OrdinarySearchPage", kPage, kSearchPage, kStart, false},
    {"OrdinaryResultList", kList, kResultList, kStart, false},
    {"EmptyFailedAnswer", kList, "", {}, false},
    {"TitledPage", kPage, "<html><head><TITLE>百度安全验证</TITLE></head></html>", kStart, true},
    {"TitledResultList", kList, "\xEF\xBB\xBF <html><title lang=zh>百度安全验证</title>", kStart,
     true},
    {"NoticeWithCheckStyleSheet", kPage, kNotice, kStart, true},
    {"NoticeWithCheckScript", kList,
     "<html><SCRIPT src=\"https://wappass.example.com/js/x.js\"></script>网络不给力，请稍后重试",
     kStart, true},
    {"NoticeWithoutCheckResource", kPage,
     "<html><script src=\"/js/app.js\"></script>网络不给力，请稍后重试</html>", kStart, false},
    {"CheckResourceOutsideATag", kPage,
     "<html><p>/static/captcha/ 网络不给力，请稍后重试</p></html>", kStart, false},
    {"NoticeInALargeResultsPage", kPage, kNotice + std::string(70 * 1024, ' '), kStart, false},
    {"RedirectIntoCaptchaPath",
     kPage,
     "<html><title>请输入验证码</title></html>",
     {kStart[0], "https://m.example.com/static/captcha/check?from=x"},
     true},
    {"RedirectThroughCheckHostAndBack",
     kList,
     kResultList,
     {kStart[0], "https://WAPPASS.example.com/x", kStart[0]},
     true},
    {"FailedRedirectToCheckHost", kPage, "", {kStart[0], "https://wappass.example.com/"}, true},
    {"CaptchaOnlyInTheQuery",
     kPage,
     kSearchPage,
     {"https://m.example.com/sf/vsearch?word=/static/captcha/"},
     false},
    {"CheckHostOnlyInsideAName", kPage, kSearchPage, {"https://notwappass.example.com/"}, false},
    {"CheckHostAsUserPart", kPage, kSearchPage, {"https://wappass.x@m.example.com/"}, false},
    {"SignInPageForTheResultList", kList, "<html><head><title>登录 - 账号</title></head></html>",
     kStart, true},
    {"SignInTitleOnTheSearchPage", kPage, "<html><head><title>登录 - 账号</title></head></html>",
     kStart, false},
    {"SignInWordInJson", kList, R"({"title":"<title>登录</title>"})", kStart, false},
};

// The lambda names each instance after its row, so row names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Answers, VerificationTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(VerificationMarkersTest, AnotherTableOfMarkersChangesWhatIsRecognised) {
  VerificationMarkers markers;
  // Replacing the titles is enough here, since the body has no other marker.
  markers.titles = {"Prove you are human"};
  HttpResult answer;
  answer.Body = TextToBytes("<html><title>Prove you are human</title></html>");
  EXPECT_TRUE(IsVerificationAnswer(kPage, answer, markers));
  // The built-in markers do not know this title.
  EXPECT_FALSE(IsVerificationAnswer(kPage, answer));
  answer.Body = TextToBytes("<html><title>百度安全验证</title></html>");
  // With the caller's markers the built-in title is no longer recognised.
  EXPECT_FALSE(IsVerificationAnswer(kPage, answer, markers));
}

}  // namespace
}  // namespace articlecheck

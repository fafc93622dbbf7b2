// The one rule for addresses that may be opened, copied or linked: the
// windows' list and the report's links both follow it.
#include "web/web_address.h"

#include <gtest/gtest.h>

#include <string>

#include "app/shared/web_address.h"
#include "data/charset_codec.h"
#include "data/utf8.h"
#include "evidence/check_report.h"

namespace articlecheck {
namespace {

struct AddressCase {
  std::string address;  // UTF-8
  bool accepted;
};

const AddressCase kAddresses[] = {
    {"https://baijiahao.baidu.com/s?id=1001", true},
    {"http://localhost:8443/s?id=1", true},
    {"https://例子.中国/s?id=1", true},
    // Any letter case of the scheme.
    {"HTTPS://host/", true},
    {"Http://host/s?id=1", true},
    {"hTtPs://host", true},
    // No host.
    {"", false},
    {"https://", false},
    {"HTTP://", false},
    {"https:///etc/passwd", false},
    {"https://?x", false},
    {"https://#top", false},
    {"https:/host/", false},
    // Other schemes, or none.
    {"file:///C:/Windows/system32/calc.exe", false},
    {"C:\\Windows\\notepad.exe", false},
    {"javascript:alert(1)", false},
    {"JavaScript:alert(1)//https://host/", false},
    {"ftp://host/file", false},
    {"httpx://host/", false},
    {"host/s?id=1", false},
    {" https://host/", false},
    // Blanks and control characters, anywhere.
    {"https://host/a b", false},
    {"https://host/\"x\" --flag", false},
    {"https://host/\r\nx", false},
    {"https://host/\tx", false},
    {std::string("https://host/\0x", 15), false},
    {"https://host/\x7Fx", false},
    {"https://host/\u0085x", false},  // C1 control NEL
    {"https://host/\u009Fx", false},
    {"https://host/\u3000x", false},  // ideographic space
    {"https://host/\u2028x", false},  // line separator
    {"https://host/\u2029x", false},  // paragraph separator
    {"https://ho st/", false},
    // Neighbours of the refused characters pass.
    {"https://host/\u00A9x\u3001\u2027\u202A", true},
};

TEST(WebAddressTest, OneRuleForTheWindowsAndTheReport) {
  for (const AddressCase& c : kAddresses) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IsWebAddress(std::string_view(c.address)), c.accepted);
    // The windows hold the same address as UTF-16.
    EXPECT_EQ(IsWebAddress(std::u16string_view(Utf8ToUtf16(c.address))), c.accepted);
  }
}

TEST(WebAddressTest, WindowsTextWithASurrogateAloneIsJudgedByTheRestOfIt) {
  EXPECT_TRUE(IsWebAddress(std::u16string_view(u"https://host/\xD800x")));
  EXPECT_FALSE(IsWebAddress(std::u16string_view(u"https://host/\xDC00 x")));
}

// The report links exactly the addresses the rule accepts, and shows the
// others as text. (Its addresses are GBK: the ones GBK cannot hold are left
// out.)
TEST(WebAddressTest, TheReportLinksWhatTheRuleAccepts) {
  int compared = 0;
  for (const AddressCase& c : kAddresses) {
    const Text gbk = Utf8ToGbk(c.address);
    if (c.address.empty() || GbkToUtf8(gbk) != c.address) continue;
    SCOPED_TRACE(c.address);
    CheckLedger ledger;
    LedgerSentence sentence;
    sentence.number = 1;
    sentence.text = Utf8ToGbk("周末的早晨我喜欢一个人去老城区走一走");
    sentence.search = SearchState::kAnswered;
    sentence.found_in = {0};
    ledger.sentences.push_back(sentence);
    LedgerArticle article;
    article.url = gbk;
    article.matched_sentences = {1};
    ledger.articles.push_back(article);
    const std::string html = RenderCheckReport(CheckVerdict::kFound, ledger);
    EXPECT_EQ(html.find("<a href=\"") != std::string::npos, c.accepted);
    ++compared;
  }
  EXPECT_GE(compared, 25);
}

}  // namespace
}  // namespace articlecheck

// The title of an article page, as the ledger, the window and the report show
// it: only the first complete <title> element, as plain text, short and
// clean, whatever the page holds.
#include "web/article_title.h"

#include <gtest/gtest.h>

#include <string>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

// Pages and titles are written in UTF-8 here and checked in GBK.
Text G(std::string_view utf8) { return Utf8ToGbk(utf8); }

struct Case {
  const char* name;
  Text page;      // GBK
  Text expected;  // GBK
};

TEST(ArticleTitleTest, ExtractsTheTitleAsPlainText) {
  const Case cases[] = {
      {"plain", G("<html><head><title>老城区的早晨</title></head><body>正文</body>"),
       G("老城区的早晨")},
      {"any case, attributes", G("<TITLE lang=\"zh\">周末 散步</TiTlE>"), G("周末 散步")},
      {"markup characters as text",
       G("<title>A &amp; B &lt;script&gt;alert(1)&lt;/script&gt;</title>"),
       "A & B <script>alert(1)</script>"},
      {"numeric references", G("<title>&#20013;&#x6587;&#X6587</title>"), G("中文文")},
      {"references that name no character", G("<title>a&#0;b&#xD800;c&#1114112;d</title>"),
       "a?b?c?d"},
      {"characters GBK lacks", G("<title>x&#128512;y&#8364;z😀</title>"), "x?y?z?"},
      {"unknown or unfinished names stay", G("<title>&foo; &amp &; &#; R&D</title>"),
       "&foo; &amp &; &#; R&D"},
      {"named punctuation", G("<title>上&mdash;下&hellip;&ldquo;引&rdquo;</title>"),
       G("上—下…“引”")},
      {"tags dropped, their text kept",
       G("<title><b>加粗</b>标题<!-- note --><script>x</script></title>"), G("加粗标题x")},
      {"a lone < is text", G("<title>1 < 2 <> 3</title>"), "1 < 2 <> 3"},
      {"white space folded",
       G("<title>\n\t  多个   空白\r\n　全角\x01控制&nbsp;&#12288;&#9;end  </title>"),
       G("多个 空白 全角 控制 end")},
      {"first element only", G("<title>一</title><title>二</title>"), G("一")},
      {"similar names are not the element", G("<titlex>no</titlex><title/>yes</title>"), "yes"},
      {"no element", G("<html><body>正文</body></html>"), ""},
      {"no end tag", G("<title>未闭合的标题"), ""},
      {"start tag never closed", "<title", ""},
      {"empty element", "<title>  </title>", ""},
      // 0x81 takes the "<" as its second byte: no element begins there.
      {"< inside a two-byte character", "\x81<title>hidden</title>", ""},
      {"a pair that is not GBK",
       "<title>a\x81\x20"
       "b\xFF\xFF"
       "c</title>",
       "a?b?c"},
      {"empty page", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractTitle(c.page), c.expected) << c.name;
  }
}

TEST(ArticleTitleTest, KeepsAtMost200CharactersAndNoTrailingSpace) {
  Text long_title;
  for (int i = 0; i < 250; ++i) long_title += G("中");
  Text kept;
  for (int i = 0; i < kMaxTitleChars; ++i) kept += G("中");
  EXPECT_EQ(ExtractTitle("<title>" + long_title + "</title>"), kept);

  // A space is kept only with a character after it, inside the limit.
  const std::string x199(199, 'x');
  EXPECT_EQ(ExtractTitle("<title>" + x199 + " yy</title>"), x199);
  EXPECT_EQ(ExtractTitle("<title>" + std::string(198, 'x') + " yy</title>"),
            std::string(198, 'x') + " y");
}

TEST(ArticleTitleTest, ReadsAHugeHostilePageInOnePass) {
  // Megabytes of "<" and "&" inside the element: linear work, bounded result.
  Text page = "<title>";
  for (int i = 0; i < 200000; ++i) page += "<a&#1<&x";
  page += "</title>";
  Text title = ExtractTitle(page);
  EXPECT_LE(title.size(), static_cast<size_t>(2 * kMaxTitleChars));
}

}  // namespace
}  // namespace articlecheck

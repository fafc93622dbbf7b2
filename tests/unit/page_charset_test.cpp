// A downloaded page is read in the charset it declares: a GBK article holds
// its sentences only when it is read as GBK.
#include "web/page_charset.h"

#include <gtest/gtest.h>

#include <string>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

// Copies the string's chars into Bytes one for one, so test bodies can hold raw GBK bytes.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Turns a charset into a name, so EXPECT_STREQ prints readable values. Anything other than kGbk
// shows as UTF-8.
const char* Name(PageCharset charset) { return charset == PageCharset::kGbk ? "GBK" : "UTF-8"; }

// Precedence, as the cases show: a UTF-8 byte-order mark wins over everything. Next comes the
// charset parameter of the last Content-Type header, with its name in any case and quotes allowed.
// A Content-Type without charset falls back to the first meta tag that names one, through charset
// or http-equiv content. Only tags inside the first kCharsetSniffBytes bytes count. The names gbk,
// gb2312, gb18030 and x-gbk mean GBK, and any other name, or none, means UTF-8. An unknown name in
// the header still hides the meta tag.
TEST(PageCharsetTest, TheHeaderThenTheFirstMetaTagSaysWhichCharset) {
  struct Case {
    const char* name;
    std::string headers;
    std::string body;
    PageCharset charset;
  } const cases[] = {
      {"nothing declared", "", "<html><head></head></html>", PageCharset::kUtf8},
      {"header", "Content-Type: text/html; charset=GBK", "", PageCharset::kGbk},
      {"header in other case, quoted", "content-type: text/html;CHARSET=\"gb2312\"", "",
       PageCharset::kGbk},
      {"gb18030", "Server: x\r\nContent-Type: text/html; charset=GB18030", "", PageCharset::kGbk},
      {"x-gbk", "Content-Type: text/html; charset=x-gbk", "", PageCharset::kGbk},
      {"header wins over meta", "Content-Type: text/html; charset=utf-8", "<meta charset=\"gbk\">",
       PageCharset::kUtf8},
      {"the last Content-Type line counts",
       "Content-Type: text/html; charset=utf-8\r\nContent-Type: text/html; charset=gbk", "",
       PageCharset::kGbk},
      {"an unknown name reads as UTF-8", "Content-Type: text/html; charset=iso-8859-1",
       "<meta charset=\"gbk\">", PageCharset::kUtf8},
      {"another header's value is not looked at", "X-Content-Type: text/html; charset=gbk", "",
       PageCharset::kUtf8},
      {"header without charset, meta charset", "Content-Type: text/html",
       "<html><head><meta charset=\"gbk\"></head>", PageCharset::kGbk},
      {"meta http-equiv", "",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gb2312\">",
       PageCharset::kGbk},
      {"meta, single quotes", "", "<meta charset='GBK'>", PageCharset::kGbk},
      {"meta, unquoted, spaced", "", "<meta charset = gbk >", PageCharset::kGbk},
      {"the first meta that names one", "",
       "<meta name=\"viewport\" content=\"x\"><meta charset=\"gbk\"><meta charset=\"utf-8\">",
       PageCharset::kGbk},
      {"meta without a value", "", "<meta charset><p>charset=gbk</p>", PageCharset::kUtf8},
      {"charset outside a meta tag", "", "<p>charset=gbk</p>", PageCharset::kUtf8},
      {"a byte-order mark wins", "Content-Type: text/html; charset=gbk",
       "\xEF\xBB\xBF<meta charset=\"gbk\">", PageCharset::kUtf8},
      {"meta within the sniffed bytes", "",
       std::string(kCharsetSniffBytes - 21, ' ') + "<meta charset=\"gbk\">", PageCharset::kGbk},
      {"meta beyond the sniffed bytes", "",
       std::string(kCharsetSniffBytes, ' ') + "<meta charset=\"gbk\">", PageCharset::kUtf8},
      {"unclosed meta tags", "", std::string(kCharsetSniffBytes * 4, 'x') + "<meta<meta<meta",
       PageCharset::kUtf8},
  };
  // The tag <meta charset="gbk"> is 20 bytes, so starting it at kCharsetSniffBytes - 21 ends it
  // just inside the sniffed bytes, while starting it at kCharsetSniffBytes puts it outside.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(Name(DeclaredPageCharset(c.headers, BytesOf(c.body))), Name(c.charset));
  }
}

// PageText decodes the page in its declared charset and returns Text in the form Utf8ToGbk
// produces. A GBK sentence is found only when the header or a meta tag declares GBK, while a UTF-8
// page converts to the same Text.
TEST(PageCharsetTest, AGbkPageKeepsItsSentences) {
  const Text sentence = Utf8ToGbk("山脚下那座废弃的水磨坊已经有几十年没有转动过了。");
  const std::string page = "<html><head><title>t</title></head><body><p>" + sentence + "</p>";
  const std::string header = "Content-Type: text/html; charset=gbk";
  EXPECT_NE(PageText(BytesOf(page), header).find(sentence), Text::npos);
  EXPECT_NE(PageText(BytesOf("<meta charset=gb2312>" + page), "").find(sentence), Text::npos);
  // Read as UTF-8, the same bytes hold nothing of it.
  EXPECT_EQ(PageText(BytesOf(page), "").find(sentence), Text::npos);
  // A UTF-8 page is read as before.
  EXPECT_NE(
      PageText(BytesOf("<p>" + TextToUtf8(sentence)), "Content-Type: text/html").find(sentence),
      Text::npos);
}

// Under a GB18030 header, anything the two-byte GBK form cannot hold becomes one '?'. A byte 0x80
// stays as it is. A lead byte without a valid trail becomes '?', and the next byte is read afresh,
// so "\x81" "0" gives "?0". For "\x95\x32\x82", 0x95 cannot pair with '2', '2' stays, and the lone
// 0x82 at the end becomes '?'. Decoding stops at a zero byte.
TEST(PageCharsetTest, WhatGbkCannotHoldBecomesAQuestionMark) {
  const Text zhong = Utf8ToGbk("中");
  const Text wen = Utf8ToGbk("文");
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } const cases[] = {
      {"a four-byte GB18030 character", zhong + "\x95\x32\x82\x36" + wen, zhong + "?" + wen},
      {"the euro sign stays", "\x80" + wen, "\x80" + wen},
      {"a byte that begins nothing", "\xFF" + wen, "?" + wen},
      {"a lead byte without its trail", zhong + "\x81", zhong + "?"},
      {"a lead byte before a byte that ends no pair",
       "\x81"
       "0" +
           wen,
       "?0" + wen},
      {"a cut four-byte sequence", "\x95\x32\x82", "?2?"},
      {"ends at a zero byte", zhong + std::string(1, '\0') + wen, zhong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses the same GB18030 header, so the bytes are always decoded on the GBK path.
    EXPECT_EQ(PageText(BytesOf(c.bytes), "Content-Type: text/html; charset=GB18030"), c.text);
  }
}

}  // namespace
}  // namespace articlecheck

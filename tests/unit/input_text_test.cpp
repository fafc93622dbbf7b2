// How the command-line tool reads the text to check: the encoding a byte
// order mark names wins over --encoding, and input that is not valid in its
// encoding is refused with the byte offset where it goes wrong.
#include "cli/input_text.h"

#include <gtest/gtest.h>

#include <string>

namespace articlecheck {
namespace {

// "中文abc" in each form; GBK is what the check works on.
const std::string kGbk =
    "\xD6\xD0\xCE\xC4"
    "abc";
const std::string kUtf8 =
    "\xE4\xB8\xAD\xE6\x96\x87"
    "abc";
const std::string kUtf16Le = std::string(
    "\x2D\x4E\x87\x65"
    "a\0b\0c\0",
    10);
const std::string kUtf16Be = std::string("\x4E\x2D\x65\x87\0a\0b\0c", 10);
const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kLeMark = "\xFF\xFE";
const std::string kBeMark = "\xFE\xFF";

TEST(InputTextTest, ReadsUtf8Gbk16AndTheEncodingAByteOrderMarkNames) {
  struct Case {
    const char* name;
    std::string bytes;
    InputEncoding encoding;
    std::string gbk;  // "" when refused
    const char* error_part;
  };
  const Case cases[] = {
      {"UTF-8", kUtf8, InputEncoding::kUtf8, kGbk, ""},
      {"UTF-8 with its mark", kUtf8Mark + kUtf8, InputEncoding::kUtf8, kGbk, ""},
      {"UTF-8 with its mark, --encoding gbk", kUtf8Mark + kUtf8, InputEncoding::kGbk, kGbk, ""},
      {"GBK", kGbk, InputEncoding::kGbk, kGbk, ""},
      {"UTF-16 LE (Notepad's \"Unicode\")", kLeMark + kUtf16Le, InputEncoding::kUtf8, kGbk, ""},
      {"UTF-16 BE", kBeMark + kUtf16Be, InputEncoding::kUtf8, kGbk, ""},
      {"UTF-16 LE, --encoding gbk", kLeMark + kUtf16Le, InputEncoding::kGbk, kGbk, ""},
      {"UTF-16 LE, line ends kept", kLeMark + std::string("a\0\r\0\n\0b\0", 8),
       InputEncoding::kUtf8, "a\r\nb", ""},
      // U+1F600 as a surrogate pair: a character GBK cannot hold.
      {"UTF-16 LE surrogate pair", kLeMark + std::string("a\0\x3D\xD8\x00\xDE", 6),
       InputEncoding::kUtf8, "a?", ""},
      {"UTF-16 BE surrogate pair", kBeMark + std::string("\xD8\x3D\xDE\x00\0a", 6),
       InputEncoding::kUtf8, "?a", ""},
      {"UTF-16 high surrogate at the end", kLeMark + std::string("a\0\x3D\xD8", 4),
       InputEncoding::kUtf8, "",
       "not valid UTF-16 (little-endian, as its byte order mark says) "
       "at byte offset 4"},
      {"UTF-16 high surrogate before a letter", kBeMark + std::string("\xD8\x3D\0a", 4),
       InputEncoding::kUtf8, "",
       "not valid UTF-16 (big-endian, as its byte order mark says) at "
       "byte offset 2"},
      {"UTF-16 low surrogate alone", kLeMark + std::string("a\0\x00\xDE", 4), InputEncoding::kUtf8,
       "", "at byte offset 4"},
      {"UTF-16 with an odd byte", kLeMark + std::string("a\0b", 3), InputEncoding::kUtf8, "",
       "at byte offset 4"},
      {"UTF-16 with a zero character", kLeMark + std::string("a\0\0\0b\0", 6), InputEncoding::kUtf8,
       "", "zero character at byte offset 4"},
      // Without a mark, UTF-16 is not guessed.
      {"UTF-16 LE without its mark", std::string("a\0b\0", 4), InputEncoding::kUtf8, "",
       "zero byte at byte offset 1"},
      {"invalid UTF-8", "ab\xFF", InputEncoding::kUtf8, "",
       "not valid UTF-8 at byte offset 2 (byte 0xFF)"},
      {"invalid UTF-8 after its mark", kUtf8Mark + "ab\xC3", InputEncoding::kGbk, "",
       "not valid UTF-8 at byte offset 5"},
      {"invalid GBK", "ab\xFF", InputEncoding::kGbk, "", "not valid GBK at byte offset 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text gbk = "unchanged";
    std::string error;
    const bool ok = DecodeInput(c.bytes, c.encoding, "in.txt", &gbk, &error);
    if (c.gbk.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error.rfind("in.txt: ", 0), 0u) << error;
      EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    } else {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(gbk, c.gbk);
    }
  }
}

}  // namespace
}  // namespace articlecheck

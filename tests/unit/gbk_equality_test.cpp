// Every build converts GBK the same way: the results for every one- and
// two-byte GBK sequence and every BMP character are summed up in one digest,
// which must equal the digest written below on every platform. On Linux the
// digest is also taken of glibc iconv's own conversions (Recode), so the
// value below is glibc's CP936, and the Windows build, which has no iconv,
// is held to it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/charset_codec.h"
#include "data/utf8.h"

namespace articlecheck {
namespace {

// FNV-1a, 64 bits, over each result's length (4 bytes) and bytes.
class Digest {
 public:
  void Add(std::string_view bytes) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (int shift = 0; shift < 32; shift += 8) Mix(static_cast<unsigned char>(length >> shift));
    for (unsigned char c : bytes) Mix(c);
  }
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
  }

 private:
  void Mix(unsigned char c) {
    hash_ ^= c;
    hash_ *= 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

using Convert = std::function<std::string(std::string_view)>;

// GBK -> UTF-8 of every sequence of one byte and of two bytes.
std::string DecodeDigest(const Convert& to_utf8) {
  Digest digest;
  for (int first = 0; first < 0x100; ++first) {
    const char one[1] = {static_cast<char>(first)};
    digest.Add(to_utf8(std::string_view(one, 1)));
    for (int second = 0; second < 0x100; ++second) {
      const char two[2] = {static_cast<char>(first), static_cast<char>(second)};
      digest.Add(to_utf8(std::string_view(two, 2)));
    }
  }
  return digest.Hex();
}

// UTF-8 -> GBK of every BMP character but the surrogates.
std::string EncodeDigest(const Convert& to_gbk) {
  Digest digest;
  for (std::uint32_t code = 0; code < 0x10000; ++code) {
    if (code >= 0xD800 && code < 0xE000) continue;
    char utf8[4];
    const char* end = AppendUtf8(code, utf8);
    digest.Add(to_gbk(std::string_view(utf8, end - utf8)));
  }
  return digest.Hex();
}

// glibc 2.36's CP936, which the table of data/gbk_table.inc was generated
// from; the user-defined areas are invalid in it, private-use characters have
// no form.
constexpr char kDecodeDigest[] = "539da5f040949093";
constexpr char kEncodeDigest[] = "3b41fc829ec26782";

TEST(GbkEqualityTest, TablePathGivesTheReferenceBytes) {
  EXPECT_EQ(DecodeDigest([](std::string_view gbk) { return GbkToUtf8(gbk); }), kDecodeDigest);
  EXPECT_EQ(EncodeDigest([](std::string_view utf8) { return Utf8ToGbk(utf8); }), kEncodeDigest);
}

// On Linux the platform's converter is iconv itself; on Windows it is the
// system's code pages, held to the same table for GBK.
TEST(GbkEqualityTest, PlatformConverterGivesTheReferenceBytes) {
  EXPECT_EQ(DecodeDigest([](std::string_view gbk) { return Recode(gbk, "GBK", "UTF-8"); }),
            kDecodeDigest);
  EXPECT_EQ(EncodeDigest([](std::string_view utf8) { return Recode(utf8, "UTF-8", "GBK"); }),
            kEncodeDigest);
}

// The decision the digests hold, spelled out: a code of GBK's user-defined
// areas is no character (some systems give it a private-use character), and
// a private-use character has no GBK form, so such text never matches a
// published one by accident of the platform.
TEST(GbkEqualityTest, UserDefinedCodesAreInvalidEverywhere) {
  struct Case {
    const char* name;
    std::string_view gbk;
    std::string_view utf8;
  };
  const Case cases[] = {
      {"first user-defined area", "\xAA\xA1", "??"},
      {"second user-defined area", "\xF8\xA1", "??"},
      {"third user-defined area", "\xA1\x40", "?@"},
      {"a character beside them", "\xB0\xA1", "\xE5\x95\x8A"},  // 啊
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
  EXPECT_EQ(Utf8ToGbk("\xEE\x80\x80"), "?");  // U+E000
  EXPECT_EQ(Utf8ToGbk("\xEE\x80\x80"), Recode("\xEE\x80\x80", "UTF-8", "GBK"));
}

}  // namespace
}  // namespace articlecheck

#include "storage/text_digest.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

std::string Hex(const TextDigest& digest) {
  std::string out;
  char two[3];
  for (unsigned char c : digest) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// The first 16 bytes of SHA-256, the same on every platform (OpenSSL on
// Linux, the system's own on Windows): the FIPS 180-2 examples.
TEST(TextDigestTest, IsTheStartOfSha256) {
  EXPECT_EQ(Hex(DigestOf("abc")), "ba7816bf8f01cfea414140de5dae2223");
  EXPECT_EQ(Hex(DigestOf("")), "e3b0c44298fc1c149afbf4c8996fb924");
  EXPECT_NE(DigestOfParts({"ab", "c"}), DigestOfParts({"a", "bc"}));
}

}  // namespace
}  // namespace articlecheck

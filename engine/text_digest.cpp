#include "engine/text_digest.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace articlecheck {

TextDigest DigestOf(std::string_view bytes) {
  unsigned char full[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  TextDigest digest{};
  // SHA-256 over bytes in memory cannot fail short of memory exhaustion; the
  // digest then stays zero, which only costs a memory miss.
  if (EVP_Digest(bytes.data(), bytes.size(), full, &length, EVP_sha256(), nullptr) == 1 &&
      length >= digest.size()) {
    std::memcpy(digest.data(), full, digest.size());
  }
  return digest;
}

TextDigest DigestOfParts(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    std::uint64_t size = part.size();
    for (int i = 0; i < 8; ++i) joined += static_cast<char>(size >> (8 * i) & 0xFF);
    joined += part;
  }
  return DigestOf(joined);
}

}  // namespace articlecheck

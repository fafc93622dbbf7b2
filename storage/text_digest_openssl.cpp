// SHA-256 through OpenSSL.
#include <openssl/evp.h>

#include <cstring>

#include "storage/text_digest.h"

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

}  // namespace articlecheck

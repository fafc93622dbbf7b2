// SHA-256 through Windows' own cryptography (bcrypt.dll).
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <cstring>

#include "storage/text_digest.h"

namespace articlecheck {

namespace {

// The algorithm's handle, opened once and shared: any number of threads may
// hash with it at once. nullptr when it cannot be opened.
BCRYPT_ALG_HANDLE Sha256() {
  static const BCRYPT_ALG_HANDLE handle = [] {
    BCRYPT_ALG_HANDLE opened = nullptr;
    if (BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
      return static_cast<BCRYPT_ALG_HANDLE>(nullptr);
    }
    return opened;
  }();
  return handle;
}

}  // namespace

TextDigest DigestOf(std::string_view bytes) {
  TextDigest digest{};
  unsigned char full[32];
  BCRYPT_ALG_HANDLE algorithm = Sha256();
  // SHA-256 over bytes in memory cannot fail short of memory exhaustion; the
  // digest then stays zero, which only costs a memory miss.
  if (algorithm != nullptr &&
      BCryptHash(algorithm, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                 static_cast<ULONG>(bytes.size()), full, sizeof full) == 0) {
    std::memcpy(digest.data(), full, digest.size());
  }
  return digest;
}

}  // namespace articlecheck
